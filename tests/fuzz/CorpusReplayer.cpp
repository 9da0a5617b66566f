// Drives a libFuzzer-style target without libFuzzer, so any compiler can run it: every file
// given (or every file in a folder given) is fed to the target, then a fixed number of
// seeded mutations of those files. Exits non-zero only through the target's own abort.
//   replayer [-mutations=N] [-seed=S] FILE_OR_FOLDER...
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

// Loads all inputs into memory, runs each one unchanged, then keeps feeding the target mutated
// copies picked at random from the same list. One generator, seeded once in main, drives both the
// pick and the edits in Mutate, so the same seed with the same inputs in the same order repeats
// the same run. The target is linked in from elsewhere and its return value is ignored.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void Run(const std::string& input) {
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Fragments that matter to line-based text formats with escapes.
const char* const kTokens[] = {"\n",
                               "\r\n",
                               " ",
                               "\\",
                               "\\x",
                               "\\x0A",
                               "\\\\",
                               "end\n",
                               "s ",
                               "i ",
                               "-",
                               "2147483647",
                               "-2147483648",
                               "2147483648",
                               "\xFE",
                               "\xFD",
                               "tramzoom-preferences 1\n",
                               "\0"};

// Takes the seed by value, so edits pile up on a private copy and the shared list stays intact for
// later rounds.
std::string Mutate(std::string s, const std::vector<std::string>& seeds, std::mt19937& rng) {
  int steps = 1 + static_cast<int>(rng() % 4);
  for (int k = 0; k < steps; ++k) {
    // The position may equal the size, which lets inserts append; the flip and erase cases must
    // therefore check for it.
    size_t pos = s.empty() ? 0 : rng() % (s.size() + 1);
    switch (rng() % 6) {
      case 0:
        if (!s.empty() && pos < s.size()) s[pos] = static_cast<char>(s[pos] ^ (1 << (rng() % 8)));
        break;
      case 1:
        s.insert(pos, 1, static_cast<char>(rng() % 256));
        break;
      case 2:
        if (pos < s.size()) s.erase(pos, 1 + rng() % 8);
        break;
      case 3: {
        const char* t = kTokens[rng() % (sizeof kTokens / sizeof kTokens[0])];
        // strlen gives 0 for the last token, so the minimum of 1 makes it insert a single NUL
        // byte.
        s.insert(pos, t, std::max<size_t>(1, std::strlen(t)));
        break;
      }
      case 4:
        // Only ever shortens, since pos is at most the size; 0 empties the string.
        s.resize(pos);
        break;
      default: {
        const std::string& other = seeds[rng() % seeds.size()];
        size_t from = other.empty() ? 0 : rng() % other.size();
        // Splices in up to 63 bytes; substr stops at the seed's end, so with 10 bytes and from = 7
        // at most 3 are copied.
        s.insert(pos, other.substr(from, rng() % 64));
        break;
      }
    }
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  long mutations = 20000;
  unsigned seed = 1;
  std::vector<std::string> inputs;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.rfind("-mutations=", 0) == 0) {
      mutations = std::stol(arg.substr(11));
    } else if (arg.rfind("-seed=", 0) == 0) {
      seed = static_cast<unsigned>(std::stoul(arg.substr(6)));
    } else if (std::filesystem::is_directory(arg)) {
      // Does not descend into subfolders.
      for (const auto& entry : std::filesystem::directory_iterator(arg)) {
        if (entry.is_regular_file()) inputs.push_back(ReadFile(entry.path()));
      }
    } else {
      inputs.push_back(ReadFile(arg));
    }
  }
  // The modulo picks here and in Mutate divide by the list's size, so it must not be empty.
  if (inputs.empty()) {
    std::fprintf(stderr, "no inputs\n");
    return 2;
  }
  for (const auto& input : inputs) Run(input);
  std::mt19937 rng(seed);
  for (long i = 0; i < mutations; ++i) Run(Mutate(inputs[rng() % inputs.size()], inputs, rng));
  std::printf("replayed %zu inputs and %ld mutations\n", inputs.size(), mutations);
  return 0;
}
