// Child process for the preference store's tests.
//   PrefsWriter write DIR   writes generation after generation until killed: every flush holds
//                           "gen" = g and, for each i, "num<i>" = g and "text<i>" =
//                           WriterText(g, i); after each flush it prints "g" on a line.
//   PrefsWriter probe DIR   opens the store and reports: exit 0 when opened, 3 when refused
//                           (the refusal text goes to stdout).
#include "tests/support/PrefsWriter.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/platform/Preferences.h"

namespace {

void WriteLine(const std::string& text) {
  std::string line = text + "\n";
  const char* p = line.data();
  size_t left = line.size();
  while (left > 0) {
    ssize_t n = ::write(STDOUT_FILENO, p, left);
    if (n <= 0) return;
    p += n;
    left -= static_cast<size_t>(n);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s write|probe DIR\n", argv[0]);
    return 2;
  }
  std::string mode = argv[1];
  tz::Preferences prefs;
  std::string error = prefs.Open(argv[2]);
  if (!error.empty()) {
    WriteLine(error);
    return 3;
  }
  if (mode == "probe") {
    WriteLine("opened");
    return 0;
  }
  if (mode != "write") return 2;
  for (int gen = prefs.GetInt("gen", 0) + 1;; ++gen) {
    prefs.SetInt("gen", gen);
    for (int i = 0; i < tz::test::kWriterKeys; ++i) {
      prefs.SetInt("num" + std::to_string(i), gen);
      prefs.SetString("text" + std::to_string(i), tz::test::WriterText(gen, i));
    }
    if (!prefs.Save()) return 4;
    WriteLine(std::to_string(gen));
  }
}
