// tz_soundgen: renders every clip of the clip table into a WAV file.
//
//   tz_soundgen --table content/audio/clips.json --out build/content/audio
//
// The table names the clips the game uses ({"NAME": {"file", "length", "loop", "volume"}});
// each needs a recipe of the same name, length and loop flag (Recipes.h), and each recipe an
// entry, so the table and the sounds cannot drift apart. Output is deterministic: every clip
// has its own noise seed made from its name, and nothing depends on the order of the table.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "Recipes.h"
#include "Wav.h"

namespace {

using tz::sound::Recipe;

uint64_t SeedOf(const std::string& name) {  // FNV-1a
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : name) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// A file name the table may give: a plain name ending in ".wav", nothing that leaves --out.
bool PlainWavName(const std::string& f) {
  if (f.size() < 5 || f.substr(f.size() - 4) != ".wav") return false;
  if (f.find('/') != std::string::npos || f.find('\\') != std::string::npos) return false;
  return f[0] != '.';
}

int Usage() {
  std::cerr << "usage: tz_soundgen --table CLIPS.json --out DIR [--only NAME]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string tablePath, outDir, only;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (i + 1 >= argc) return Usage();
    if (a == "--table")
      tablePath = argv[++i];
    else if (a == "--out")
      outDir = argv[++i];
    else if (a == "--only")
      only = argv[++i];
    else
      return Usage();
  }
  if (tablePath.empty() || outDir.empty()) return Usage();

  std::ifstream in(tablePath);
  if (!in) {
    std::cerr << "tz_soundgen: cannot read " << tablePath << "\n";
    return 1;
  }
  nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
  if (!table.is_object()) {
    std::cerr << "tz_soundgen: " << tablePath << " is not a JSON object of clips\n";
    return 1;
  }

  std::map<std::string, const Recipe*> recipes;
  for (const Recipe& r : tz::sound::AllRecipes()) recipes[r.name] = &r;

  int errors = 0;
  auto error = [&](const std::string& name, const std::string& what) {
    std::cerr << "tz_soundgen: clip '" << name << "': " << what << "\n";
    ++errors;
  };
  struct Job {
    const Recipe* recipe;
    std::string file;
    double length;
  };
  std::vector<Job> jobs;
  std::set<std::string> files;
  for (auto it = table.begin(); it != table.end(); ++it) {
    const std::string& name = it.key();
    const nlohmann::json& e = it.value();
    auto r = recipes.find(name);
    if (r == recipes.end()) {
      error(name, "no recipe makes it");
      continue;
    }
    if (!e.is_object() || !e.contains("file") || !e["file"].is_string() || !e.contains("length") ||
        !e["length"].is_number()) {
      error(name, "needs a text 'file' and a number 'length'");
      continue;
    }
    std::string file = e["file"].get<std::string>();
    double length = e["length"].get<double>();
    bool loop = e.value("loop", false);
    if (!PlainWavName(file))
      error(name, "file must be a plain name ending in .wav");
    else if (!files.insert(file).second)
      error(name, "file " + file + " is used twice");
    if (std::fabs(length - r->second->length) > 0.0005)
      error(name, "length " + std::to_string(length) + " s, but the recipe makes " +
                      std::to_string(r->second->length) + " s");
    if (loop != r->second->loop) error(name, "the loop flag differs from the recipe's");
    if (e.contains("volume") && (!e["volume"].is_number() || e["volume"].get<double>() < 0 ||
                                 e["volume"].get<double>() > 1))
      error(name, "volume must be a number from 0 to 1");
    jobs.push_back({r->second, file, r->second->length});
  }
  for (const auto& [name, r] : recipes)
    if (!table.contains(name)) error(name, "has a recipe but no entry in the table");
  if (errors) return 1;

  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  for (const Job& j : jobs) {
    if (!only.empty() && j.recipe->name != only) continue;
    tz::sound::Buffer buf(static_cast<size_t>(std::llround(j.length * tz::sound::kRate)), 0.0f);
    tz::sound::Rng rng(SeedOf(j.recipe->name));
    j.recipe->render(buf, rng);
    std::vector<uint8_t> bytes = tz::sound::EncodeWav(buf);
    std::filesystem::path path = std::filesystem::path(outDir) / j.file;
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    {
      std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
      if (!out) {
        std::cerr << "tz_soundgen: cannot write " << tmp << "\n";
        return 1;
      }
    }
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
      std::cerr << "tz_soundgen: cannot write " << path << ": " << ec.message() << "\n";
      return 1;
    }
  }
  return 0;
}
