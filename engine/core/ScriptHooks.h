// How a client's dumps and script calls reach the pieces of a game without naming their
// classes: each module registers the dump sections it writes (in a fixed order, which is the
// dump format) and the call names its components answer ("chaser.NAME", "panel.KIND.NAME").
// Registering a name again replaces the earlier entry, so a module's registration may run more
// than once.
#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace tz {

class World;
class Component;

class ScriptHooks {
 public:
  using Line = nlohmann::ordered_json;
  // Writes the section into the dump line (usually line[name]), or nothing when the world has
  // no such piece.
  using Writer = std::function<void(World& world, Line& line)>;
  // The component a call name reaches, or null with `why` set. `key` is the part between the
  // prefix and the operation for a keyed route ("magnet" in panel.magnet.RemovePanel), empty
  // for a plain one.
  using Finder = std::function<Component*(World& world, std::string_view key, std::string* why)>;

  // Appends the section's value as JSON text, byte for byte what dumping it as a Line would
  // give; false when the world has no such piece. For sections too large to build as JSON
  // objects on every dump.
  using TextWriter = std::function<bool(World& world, std::string& out)>;

  struct Section {
    int order = 0;
    std::string name;
    Writer write;          // either this
    TextWriter writeText;  // or this
  };
  struct Route {
    std::string prefix;
    bool keyed = false;
    Finder find;
  };

  // The order of the dump's sections after the client's own first fields (t, frame, label,
  // scene, Modules, world).
  enum Order : int {
    kHero = 10,
    kPrefs = 20,
    kSounds = 30,
    kTrack = 40,
    kAutopilot = 50,
    kPanels = 60,
    kButtons = 70,
    kChaser = 80,
    kCamera = 90,
    kPause = 100,
    kCoins = 110,
    kScreens = 120,
  };

  static void AddSection(int order, std::string name, Writer write);
  static void AddTextSection(int order, std::string name, TextWriter write);
  // Every section, by order.
  static const std::vector<Section>& Sections();

  static void AddRoute(std::string prefix, bool keyed, Finder find);
  // The route of a call name's prefix ("chaser" of "chaser.HideMesh"), or null.
  static const Route* FindRoute(std::string_view prefix);

  // The JSON text of a value as every dump writes it (no spaces; bytes that are not UTF-8
  // replaced).
  static std::string Text(const Line& value);
  // Helpers for writers: every reflected field of `c` by name; a place as "x", "y", "z".
  static Line Fields(const Component& c);
  static void Place(Line& out, Vec3 p);
};

}  // namespace tz
