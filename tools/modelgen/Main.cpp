// Writes the game's models and clip sets from their descriptions in this folder:
//   tz_modelgen --content DIR [--out DIR] [--list]
// reads the hero's clip list (names, lengths, wraps) from DIR/prefabs/hero.json and writes
// OUT/prefabs/model_*.json, OUT/clips/hero.json and OUT/clips/police.json (OUT defaults to
// DIR). --list prints the table of models with their sizes instead.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "Clips.h"
#include "Figures.h"
#include "Props.h"

using namespace modelgen;
namespace fs = std::filesystem;

namespace {

// Strings, numbers, booleans and null all count as plain.
bool Scalar(const Json& j) { return !j.is_object() && !j.is_array(); }

// Objects one key per line; arrays of plain values, and small objects of plain values, on
// one line, so a model stays readable and diffs stay small.
void Pretty(const Json& j, std::ostream& out, int indent) {
  // Neither the indent before a value nor the line break after it is written here: the caller has
  // already placed the cursor, which lets a nested value follow its key on the same line.
  std::string pad(indent, ' '), in(indent + 2, ' ');
  if (j.is_array()) {
    bool flat = std::all_of(j.begin(), j.end(), Scalar);
    if (flat || j.empty()) {
      out << j.dump();
      return;
    }
    out << "[\n";
    for (size_t i = 0; i < j.size(); ++i) {
      out << in;
      Pretty(j[i], out, indent + 2);
      out << (i + 1 < j.size() ? ",\n" : "\n");
    }
    out << pad << "]";
  } else if (j.is_object()) {
    bool flat = true;
    for (auto& [k, v] : j.items())
      if (!Scalar(v) && !(v.is_array() && std::all_of(v.begin(), v.end(), Scalar))) flat = false;
    // The limit counts the object's compact text without its key or indent: 119 bytes stay on one
    // line, 120 are split.
    if (flat && j.dump().size() < 120) {
      out << j.dump();
      return;
    }
    out << "{\n";
    size_t i = 0;
    for (auto& [k, v] : j.items()) {
      // Dumping the key as a JSON string adds the quotes and any escapes it needs.
      out << in << Json(k).dump() << ": ";
      Pretty(v, out, indent + 2);
      out << (++i < j.size() ? ",\n" : "\n");
    }
    out << pad << "}";
  } else {
    out << j.dump();
  }
}

bool Write(const fs::path& file, const Json& j) {
  // The whole text is formed before the file is opened, so an exception while formatting leaves an
  // existing file as it was.
  std::ostringstream s;
  Pretty(j, s, 0);
  s << "\n";
  fs::create_directories(file.parent_path());
  // Binary mode keeps line ends as a single newline on Windows too, so the output is the same on
  // each platform.
  std::ofstream f(file, std::ios::binary);
  f << s.str();
  return static_cast<bool>(f);
}

}  // namespace

// Returns 0 on success, 1 when input or output fails and 2 for wrong arguments.
int main(int argc, char** argv) {
  fs::path content, out;
  bool list = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // An option that lacks its value because it comes last matches no branch and ends in the usage
    // message.
    if (a == "--content" && i + 1 < argc)
      content = argv[++i];
    else if (a == "--out" && i + 1 < argc)
      out = argv[++i];
    else if (a == "--list")
      list = true;
    else {
      std::cerr << "usage: tz_modelgen --content DIR [--out DIR] [--list]\n";
      return 2;
    }
  }
  if (content.empty()) {
    std::cerr << "tz_modelgen: --content DIR is required\n";
    return 2;
  }
  if (out.empty()) out = content;

  std::vector<Model> models;
  std::vector<std::string> bodies;
  for (const Character& c : Characters()) {
    models.push_back(CharacterModel(c));
    bodies.push_back(c.codeBody);
  }
  models.push_back(PoliceModel());
  for (Model& m : PropModels(bodies)) models.push_back(std::move(m));

  // Listing ends before the hero prefab is read, so it needs no such file and writes nothing.
  if (list) {
    std::cout << "| Prefab | What | Size x, y, z (bottom y) |\n|---|---|---|\n";
    for (const Model& m : models) {
      V3 lo, hi;
      m.root.Bounds(lo, hi);
      V3 s = hi - lo;
      char buf[128];
      std::snprintf(buf, sizeof buf, "%.2f x %.2f x %.2f (%.2f)", s.x, s.y, s.z, lo.y);
      std::cout << "| `" << m.prefab << "` | " << m.what << " | " << buf << " |\n";
    }
    return 0;
  }

  // The hero's clips, named and timed as its prefab has them.
  std::ifstream heroFile(content / "prefabs" / "hero.json");
  // With exceptions off, a missing file and malformed JSON both give a discarded value, so one
  // check covers them; the last argument allows comments in the file.
  Json hero = Json::parse(heroFile, nullptr, false, true);
  if (hero.is_discarded()) {
    std::cerr << "tz_modelgen: cannot read " << (content / "prefabs" / "hero.json") << "\n";
    return 1;
  }
  std::vector<ClipSpec> specs;
  // Clips of all Animation components are gathered in file order. A clip without a length gets 1
  // second and one without a wrap gets "once".
  for (const Json& comp : hero.value("components", Json::array()))
    if (comp.value("type", "") == "Animation")
      for (const Json& c : comp.value("clips", Json::array()))
        specs.push_back({c.value("name", ""), c.value("length", 1.0f), c.value("wrap", "once")});
  if (specs.empty()) {
    std::cerr << "tz_modelgen: the hero prefab has no clips\n";
    return 1;
  }
  // This is the last check before the first write, so a clip without a described motion leaves the
  // output folder untouched.
  std::vector<Clip> heroClips;
  std::string unknown;
  if (!HeroClips(specs, heroClips, unknown)) {
    std::cerr << "tz_modelgen: no motion is described for the hero clip '" << unknown << "'\n";
    return 1;
  }

  bool ok = true;
  // Write stands before ok in the condition so that a failed file does not stop the remaining ones
  // from being tried.
  for (const Model& m : models)
    ok = Write(out / "prefabs" / (m.prefab + ".json"), m.root.ToJson()) && ok;
  Json set = Json::object();
  // Only the tracks are stored under the clip's name; its length and wrap are not passed on. Of
  // two clips with the same name the later one would win.
  for (const Clip& c : heroClips) set[c.name] = TracksJson(c.tracks);
  ok = Write(out / "clips" / "hero.json", set) && ok;
  Json police = Json::object();
  for (const Clip& c : PoliceClips()) police[c.name] = TracksJson(c.tracks);
  ok = Write(out / "clips" / "police.json", police) && ok;
  if (!ok) {
    std::cerr << "tz_modelgen: could not write into " << out << "\n";
    return 1;
  }
  std::cout << "tz_modelgen: " << models.size() << " models, " << heroClips.size()
            << " hero clips and " << PoliceClips().size() << " chaser clips written to " << out
            << "\n";
  return 0;
}
