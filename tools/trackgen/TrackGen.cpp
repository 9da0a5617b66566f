// trackgen: turns the compact description of the city's track (content/track/city.txt) into
// segment prefabs (content/prefabs/city/CODE.json), the pool prefab that lists every template
// and every scene's code list (content/prefabs/city_pool.json), the airborne-trail pools
// (content/prefabs/city_others.json) and the far-city backdrop of each theme
// (content/prefabs/city_backdrop.json).
//
//   tz_trackgen IN.txt CONTENT_DIR           writes the files
//   tz_trackgen --check IN.txt CONTENT_DIR   exit 1 when a file differs from what it would write
//
// The description, one statement per line ("#" starts a comment):
//   look NAME ground=R,G,B side=R,G,B trim=R,G,B style=yard|downtown|harbour|bonus
//   pattern NAME ... end                  lines shared by several segments
//   segment CODE LENGTH [menu] look=NAME [use=PATTERN] ... end
//   scene NAME normal|bonus CODE...
// Inside a segment:
//   sub CODE... PERCENT                   substitutes and their chance
//   ELEMENT [%P] [| ELEMENT [%P] ...]     a content, shown with chance P, else the next one
// Elements (lanes -1, 0, 1; z along the segment, 0 at its centre):
//   low L Z, high L Z, stumble L Z         barriers: jump, roll, stumble only
//   train L Z LEN [ramp]                   a parked train (its centre at Z), optional ramp
//   mover L Z LEN SPEED                    a train driving at the hero (SPEED per physics step)
//   wall left|right Z LEN                  a side wall the hoverboard rides
//   roof Z LEN, tunnel Z LEN               a roof, or a tunnel (roof, walls, entry and exit)
//   coins L Z N [STEP] [Y], arc L Z        a coin line, a jump arc of seven coins
//   item L Z TYPE [Y], token L Z missions|challenge
//   tiles Z ROWS                           collapsing bonus-road tiles, 3 lanes x ROWS
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/GameEnums.h"

using Json = nlohmann::ordered_json;

namespace {

// Enumeration members as the scene files store them: their fixed numbers.
#define TZ_GEN_MEMBER(member, value) {#member, value},
const std::map<std::string, int> kTypeItems = {TZ_ENUM_TYPE_ITEMS(TZ_GEN_MEMBER)};
const std::map<std::string, int> kTypeBarrier = {TZ_ENUM_TYPE_BARRIER(TZ_GEN_MEMBER)};
const std::map<std::string, int> kTypeFalling = {TZ_ENUM_TYPE_FALLING(TZ_GEN_MEMBER)};
#undef TZ_GEN_MEMBER

struct Look {
  std::string name;
  std::vector<double> ground{0.4, 0.4, 0.4}, side{0.5, 0.5, 0.5}, trim{0.8, 0.8, 0.8};
  std::string style = "yard";
};

struct Segment {
  std::string code;
  double length = 40;
  bool menu = false;
  std::string look;
  std::vector<std::string> subs;
  int subPercent = 0;
  std::vector<std::vector<std::string>> lines;  // content lines, tokenised
  int line = 0;
};

struct Scene {
  std::string name;
  bool bonus = false;
  std::vector<std::string> codes;
};

std::vector<std::string> Tokens(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

std::vector<double> Triple(const std::string& s) {
  std::vector<double> v;
  std::stringstream in(s);
  std::string part;
  while (std::getline(in, part, ',')) v.push_back(std::stod(part));
  while (v.size() < 3) v.push_back(0.0);
  return v;
}

double R(double v) { return std::round(v * 1000.0) / 1000.0; }
Json V3(double x, double y, double z) { return Json::array({R(x), R(y), R(z)}); }
Json Color(const std::vector<double>& c, double a = 1.0) {
  return Json::array({R(c[0]), R(c[1]), R(c[2]), a});
}
Json Mesh(const std::string& mesh, Json size, Json color, const std::string& material = "lit") {
  Json m{{"type", "MeshRenderer"}, {"mesh", mesh}, {"size", size}, {"color", color}};
  if (material != "lit") m["material"] = material;
  return m;
}
// A textured mesh: the picture tiled over the faces ("box") or laid like floors ("facade"),
// one repeat per `across` x `up` units (content/textures/TEXTURE.png, tools/texgen).
Json Textured(Json mesh, const std::string& texture, const std::string& mapping, double across,
              double up) {
  mesh["texture"] = texture;
  mesh["uvMapping"] = mapping;
  mesh["uvTile"] = Json::array({R(across), R(up)});
  return mesh;
}
Json Tint(const std::vector<double>& c, double k) {
  return Json::array(
      {R(std::min(1.0, c[0] * k)), R(std::min(1.0, c[1] * k)), R(std::min(1.0, c[2] * k)), 1.0});
}
Json Object(const std::string& name, Json position, Json components) {
  return Json{{"name", name}, {"position", position}, {"components", components}};
}

// The model prefab of each pickup kind (content/prefabs/model_*.json).
const std::map<std::string, std::string> kItemModels = {
    {"key", "model_item_key"},
    {"sneaker", "model_item_sneaker"},
    {"magnet", "model_item_magnet"},
    {"jetpack", "model_item_jetpack"},
    {"trampoline", "model_item_trampoline"},
    {"xpoint", "model_item_xpoint"},
    {"hoverboard", "model_item_hoverboard"},
    {"scoreBooster", "model_item_score_booster"},
    {"headStart", "model_item_head_start"},
    {"mysteryBox", "model_item_mystery_box"},
    {"hoverbike", "model_item_hoverbike"},
    {"balloon", "model_balloon"},
    {"roadBonus", "model_item_road_bonus"},
    {"boxBonus", "model_item_box_bonus"},
    {"missions", "model_item_missions"},
    {"challenge", "model_item_challenge"},
    {"nextGate", "model_item_next_gate"},
    {"startTunner", "model_item_start_tunnel"},
    {"endTunner", "model_item_end_tunnel"},
};

// Pickups that stand on the road (their model's ground is at y = 0) rather than float.
bool StandsOnRoad(const std::string& type) {
  return type == "trampoline" || type == "roadBonus" || type == "boxBonus" || type == "nextGate" ||
         type == "startTunner" || type == "endTunner";
}

Json Model(const std::string& name, const std::string& prefab) {
  return Json{{"name", name}, {"prefab", prefab}};
}

// Train heights: the wagons' roofs are at 4.25, a jump reaches 4.
constexpr double kTrainHeight = 4.25;
constexpr double kTrainWidth = 3.8;
// Height of the airborne coin trail's centres (see Others()).
constexpr double kTrailHeight = 21.0;

class Generator {
 public:
  std::map<std::string, Look> looks;
  std::map<std::string, std::vector<std::vector<std::string>>> patterns;
  std::vector<Segment> segments;
  std::vector<Scene> scenes;
  std::vector<std::string> errors;

  bool Parse(const std::string& path) {
    std::ifstream f(path);
    if (!f) {
      errors.push_back("cannot read " + path);
      return false;
    }
    std::string raw;
    int n = 0;
    Segment* seg = nullptr;
    std::vector<std::vector<std::string>>* pattern = nullptr;
    while (std::getline(f, raw)) {
      ++n;
      std::string text = raw.substr(0, raw.find('#'));
      auto t = Tokens(text);
      if (t.empty()) continue;
      auto where = path + ":" + std::to_string(n) + ": ";
      if (t[0] == "end") {
        seg = nullptr;
        pattern = nullptr;
      } else if (pattern) {
        pattern->push_back(t);
      } else if (seg) {
        if (t[0] == "sub") {
          if (t.size() < 3) {
            errors.push_back(where + "sub CODE... PERCENT");
            continue;
          }
          seg->subs.assign(t.begin() + 1, t.end() - 1);
          seg->subPercent = std::stoi(t.back());
        } else {
          seg->lines.push_back(t);
        }
      } else if (t[0] == "look") {
        Look l;
        l.name = t.at(1);
        for (size_t i = 2; i < t.size(); ++i) {
          auto eq = t[i].find('=');
          std::string k = t[i].substr(0, eq), v = t[i].substr(eq + 1);
          if (k == "ground") l.ground = Triple(v);
          if (k == "side") l.side = Triple(v);
          if (k == "trim") l.trim = Triple(v);
          if (k == "style") l.style = v;
        }
        looks[l.name] = l;
      } else if (t[0] == "pattern") {
        pattern = &patterns[t.at(1)];
      } else if (t[0] == "segment") {
        segments.emplace_back();
        seg = &segments.back();
        seg->line = n;
        seg->code = t.at(1);
        seg->length = std::stod(t.at(2));
        for (size_t i = 3; i < t.size(); ++i) {
          if (t[i] == "menu") seg->menu = true;
          if (t[i].rfind("look=", 0) == 0) seg->look = t[i].substr(5);
          if (t[i].rfind("use=", 0) == 0) {
            auto it = patterns.find(t[i].substr(4));
            if (it == patterns.end())
              errors.push_back(where + "no pattern " + t[i].substr(4));
            else
              for (auto& l : it->second) seg->lines.push_back(l);
          }
        }
        if (!looks.count(seg->look)) errors.push_back(where + "unknown look '" + seg->look + "'");
      } else if (t[0] == "scene") {
        Scene s;
        s.name = t.at(1);
        s.bonus = t.at(2) == "bonus";
        s.codes.assign(t.begin() + 3, t.end());
        scenes.push_back(s);
      } else {
        errors.push_back(where + "unknown statement '" + t[0] + "'");
      }
    }
    return errors.empty();
  }

  // ---- one segment ----------------------------------------------------------------------

  struct Build {
    const Segment* seg;
    const Look* look;
    Json displays = Json::array(), insteads = Json::array();
    Json coins = Json::array(), coinsInstead = Json::array();
    Json fixed = Json::array();
    int next = 0;
    std::string error;
  };

  static double Num(const std::vector<std::string>& t, size_t i, double def) {
    return i < t.size() ? std::stod(t[i]) : def;
  }

  static Json BarrierInfo(const std::string& parentPath, const char* type, const char* falling,
                          bool neverDestroy = false) {
    Json b{{"type", "BarrierInformation"},
           {"typeBarrier", kTypeBarrier.at(type)},
           {"typeFalling", kTypeFalling.at(falling)}};
    if (!parentPath.empty()) b["parentBarrier"] = parentPath;
    if (neverDestroy) b["neverDestroy"] = true;
    return b;
  }

  static Json Box(const std::string& name, double x, double y, double z, Json size,
                  const std::string& layer) {
    Json o{{"name", name}, {"position", V3(x, y, z)}};
    if (!layer.empty()) o["layer"] = layer;
    o["components"] = Json::array({Json{{"type", "BoxCollider"}, {"size", size}}});
    return o;
  }

  Json Coin(const std::string& name, double x, double y, double z) {
    return Json{
        {"name", name},
        {"position", V3(x, y, z)},
        {"components",
         Json::array(
             {Json{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", V3(1.4, 1.4, 1.4)}},
              Json{{"type", "ItemInformation"},
                   {"typeItem", kTypeItems.at("coin")},
                   {"meshShow", "@./Coins/" + name + "/Model"}}})},
        {"children", Json::array({Model("Model", "model_item_coin")})}};
  }

  // Writes one element into `into` (a content list) and returns its path from the segment
  // root, or an empty string for elements that are fixed parts.
  std::string Element(Build& b, const std::vector<std::string>& t, bool instead, int percent) {
    const std::string& kind = t[0];
    const double L = b.seg->length;
    const Look& look = *b.look;
    std::string container = instead ? "Insteads" : "Displays";
    Json& list = instead ? b.insteads : b.displays;
    auto lane = [&](size_t i) { return 5.0 * Num(t, i, 0); };
    auto need = [&](size_t n) {
      if (t.size() < n) b.error = kind + " needs " + std::to_string(n - 1) + " values";
      return t.size() >= n;
    };
    auto barrier = [&](const std::string& name, double x, double z, double length) {
      Json o{{"name", name}, {"position", V3(x, 0, z)}};
      Json c{{"type", "BarrierController"}, {"lengthBarrier", R(length)}};
      if (percent < 100) c["percentShow"] = percent;
      o["components"] = Json::array({c});
      o["children"] = Json::array();
      return o;
    };
    std::string name =
        std::string(kind == "coins" || kind == "arc" ? "G" : "E") + std::to_string(++b.next);
    std::string path = "@./" + container + "/" + name;

    if (kind == "low" || kind == "high" || kind == "stumble") {
      if (!need(3)) return "";
      double x = lane(1), z = Num(t, 2, 0);
      Json o = barrier(name, x, z, kind == "high" ? 0.9 : kind == "stumble" ? 0.6 : 1.0);
      Json box;
      // Colliders follow the models: a board on legs, a board clear below 1.4, cones.
      if (kind == "low") {
        box = Box("Box", 0, 0.75, 0, V3(4.2, 1.5, 1.0), "QLV-Barrier");
        box["components"].push_back(BarrierInfo(path, "normal", "front"));
        o["children"].push_back(Model("Look", "model_barrier_low"));
      } else if (kind == "high") {
        box = Box("Box", 0, 1.95, 0, V3(4.4, 1.1, 0.9), "QLV-Barrier");
        box["components"].push_back(BarrierInfo(path, "normal", "back"));
        o["children"].push_back(Model("Look", "model_barrier_high"));
      } else {
        box = Box("Box", 0, 0.45, 0, V3(3.8, 0.9, 0.6), "QLV-Barrier");
        box["components"].push_back(BarrierInfo(path, "slowSpeed", "back"));
        o["children"].push_back(Model("Look", "model_barrier_cones"));
      }
      o["children"].push_back(box);
      list.push_back(o);
      return path;
    }
    if (kind == "train" || kind == "mover") {
      if (!need(4)) return "";
      double x = lane(1), z = Num(t, 2, 0), len = Num(t, 3, 20);
      bool ramp = kind == "train" && t.size() > 4 && t[4] == "ramp";
      // A ramp is part of its train: its 10 units lie in front of the train's near end.
      double span = ramp ? len + 10.0 : len;
      double centre = ramp ? z - 5.0 : z;
      Json o = barrier(name, x, centre, span);
      auto& comps = o["components"];
      if (kind == "mover") {
        comps[0]["speedMove"] = -Num(t, 4, 0.25);
        comps[0]["audioHorn"] = "TrainHorn";
        comps[0]["distancePlay"] = 70.0;
        comps.push_back(Json{{"type", "RigidBody"}, {"isKinematic", true}, {"useGravity", false}});
      }
      double off = z - centre;
      Json box =
          Box("Box", 0, kTrainHeight / 2.0, off, V3(kTrainWidth, kTrainHeight, len), "QLV-Barrier");
      box["components"].push_back(BarrierInfo(path, "normal", "front"));
      o["children"].push_back(box);
      // Cars of about one wagon's length each, stretched to fill the train; a driving train
      // leads with a locomotive turned towards the hero (its "Lights" are the obstacle's).
      int cars = std::max(1, static_cast<int>(std::lround(len / 14.5)));
      double carLen = len / cars;
      for (int i = 0; i < cars; ++i) {
        bool loco = kind == "mover" && i == 0;
        Json car =
            Model("Car" + std::to_string(i), loco ? "model_train_loco" : "model_train_wagon");
        car["position"] = V3(0, 0, off - len / 2.0 + carLen * (i + 0.5));
        car["scale"] = V3(1, 1, carLen / (loco ? 16.11 : 14.53));
        if (loco) car["rotation"] = V3(0, 180, 0);
        o["children"].push_back(car);
      }
      if (ramp) {
        const double a = std::atan2(kTrainHeight, 10.0);
        const double thick = 0.5;
        double zs = off - len / 2.0 - 10.0;  // where the ramp meets the ground
        double cz = zs + 5.0 + 0.5 * thick * std::sin(a);
        double cy = kTrainHeight / 2.0 - 0.5 * thick * std::cos(a);
        Json r{{"name", "Ramp"},
               {"layer", "QLV-Barrier"},
               {"position", V3(0, cy, cz)},
               {"rotation", V3(-a * 180.0 / 3.14159265358979323846, 0, 0)},
               {"components",
                Json::array({Json{{"type", "BoxCollider"},
                                  {"size", V3(kTrainWidth, thick,
                                              std::sqrt(100.0 + kTrainHeight * kTrainHeight))}},
                             BarrierInfo(path, "neverFall", "front")})}};
        o["children"].push_back(r);
        Json look = Model("RampLook", "model_ramp");
        look["position"] = V3(0, 0, zs + 5.0);
        look["scale"] = V3(1, kTrainHeight / 4.0, 1);
        o["children"].push_back(look);
      }
      if (kind == "mover") comps[0]["listLights"] = path + "/Car0/Lights";
      list.push_back(o);
      return path;
    }
    if (kind == "wall" || kind == "roof" || kind == "tunnel") {
      double z = Num(t, kind == "wall" ? 2 : 1, 0);
      double len = Num(t, kind == "wall" ? 3 : 2, L);
      auto wall = [&](bool left, double height) {
        double x = left ? -8.5 : 8.5;
        Json w = Box(std::string(left ? "WallL" : "WallR") + std::to_string(++b.next), x,
                     height / 2.0, z, V3(1.0, height, len), "QLV-Barrier");
        Json info = BarrierInfo("", "normal", "back", true);
        info[left ? "isWallLeft" : "isWallRight"] = true;
        info["supportSkis"] = true;
        w["components"].push_back(info);
        w["components"].push_back(Textured(Mesh("box", V3(1.0, height, len), Tint(look.side, 1.5)),
                                           "platform", "box", 2.0, 2.0));
        b.fixed.push_back(w);
      };
      if (kind == "wall") {
        if (!need(4)) return "";
        wall(t[1] == "left", 4.0);
        return "";
      }
      Json roof =
          Box("Roof" + std::to_string(++b.next), 0, 11.5, z, V3(30.0, 1.0, len), "QLV-Roof");
      roof["components"].push_back(Textured(Mesh("box", V3(30.0, 1.0, len), Tint(look.side, 1.4)),
                                            "platform", "box", 4.0, 4.0));
      b.fixed.push_back(roof);
      if (kind == "tunnel") {
        wall(true, 11.0);
        wall(false, 11.0);
        for (int end = 0; end < 2; ++end) {
          std::string n = "E" + std::to_string(++b.next);
          double mz = end == 0 ? z - len / 2.0 + 0.5 : z + len / 2.0 - 0.5;
          const char* marker = end == 0 ? "startTunner" : "endTunner";
          b.displays.push_back(Json{
              {"name", n},
              {"position", V3(0, 0, mz)},
              {"children", Json::array({Model("Model", kItemModels.at(marker))})},
              {"components",
               Json::array(
                   {Json{{"type", "BoxCollider"},
                         {"isTrigger", true},
                         {"size", V3(15.0, 6.0, 1.0)},
                         {"center", V3(0, 3.0, 0)}},
                    Json{{"type", "ItemInformation"},
                         {"typeItem", kTypeItems.at(end == 0 ? "startTunner" : "endTunner")}}})}});
        }
      }
      return "";
    }
    if (kind == "coins" || kind == "arc") {
      if (!need(3)) return "";
      double x = lane(1), z = Num(t, 2, 0);
      Json group{{"name", name}, {"children", Json::array()}};
      std::string groupPath = "@./" + std::string(instead ? "CoinsInstead/" : "Coins/") + name;
      std::vector<std::pair<double, double>> points;  // (z, y)
      if (kind == "coins") {
        int n = static_cast<int>(Num(t, 3, 5));
        double step = Num(t, 4, 2.5), y = Num(t, 5, 1.0);
        for (int i = 0; i < n; ++i) points.push_back({z + step * i, y});
      } else {
        for (int i = -3; i <= 3; ++i)
          points.push_back({z + 2.0 * i, 1.0 + 2.6 * (1.0 - (i * i) / 9.0)});
      }
      for (auto& [pz, py] : points) {
        std::string cn = "C" + std::to_string(++b.next);
        Json c = Coin(cn, x, py, pz);
        c["components"][1]["meshShow"] =
            groupPath.substr(0, groupPath.size()) + "/" + cn + "/Model";
        group["children"].push_back(c);
      }
      (instead ? b.coinsInstead : b.coins).push_back(group);
      return groupPath;
    }
    if (kind == "item" || kind == "token") {
      if (!need(4)) return "";
      std::string type = t.size() > 3 ? t[3] : "";
      bool ground = StandsOnRoad(type);
      double x = lane(1), z = Num(t, 2, 0), y = Num(t, 4, ground ? 0.0 : 1.2);
      if (!kItemModels.count(type)) {
        b.error = "unknown item type " + type;
        return "";
      }
      Json info{{"type", "ItemInformation"}, {"typeItem", kTypeItems.at(type)}};
      if (percent < 100) info["percentShow"] = percent;
      Json o{{"name", name}, {"position", V3(x, y, z)}};
      Json size = type == "balloon" || type == "roadBonus" ? V3(3.0, 3.0, 2.0) : V3(1.6, 1.6, 1.6);
      Json trigger{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", size}};
      if (ground) trigger["center"] = V3(0, 1.0, 0);
      o["components"] = Json::array({trigger});
      if (kind == "item") {
        info["meshShow"] = path + "/Model";
        o["children"] = Json::array({Model("Model", kItemModels.at(type))});
        if (ground) info["speedRotate"] = 0.0;
      }
      o["components"].push_back(info);
      list.push_back(o);
      return path;
    }
    if (kind == "tiles") {
      if (!need(3)) return "";
      double z0 = Num(t, 1, 0);
      int rows = static_cast<int>(Num(t, 2, 1));
      for (int r = 0; r < rows; ++r)
        for (int ln = -1; ln <= 1; ++ln) {
          std::string n = "T" + std::to_string(++b.next);
          double shade = ((r + ln) % 2 == 0) ? 1.0 : 0.85;
          b.displays.push_back(Json{
              {"name", n},
              {"position", V3(5.0 * ln, 0, z0 + 5.0 * r)},
              {"children",
               Json::array(
                   {Json{{"name", "Top"},
                         {"layer", "QLV-Terrain"},
                         {"position", V3(0, -0.5, 0)},
                         {"components",
                          Json::array(
                              {Json{{"type", "BoxCollider"}, {"size", V3(4.9, 1.0, 4.9)}},
                               Json{{"type", "BonusRoadDown"}, {"parentTran", "@./Displays/" + n}},
                               Mesh("box", V3(4.9, 1.0, 4.9),
                                    Color({look.ground[0] * shade, look.ground[1] * shade,
                                           look.ground[2] * shade}))})}}})}});
        }
      return "";
    }
    b.error = "unknown element '" + kind + "'";
    return "";
  }

  // The railing along both platform edges, which turns an outward move from an outer lane
  // into a side bump. Its collider stands on the platform (from y = 0.5, so the hero's touch
  // never reads as ground underfoot), outside the walls of walled sections (|x| 8 to 9),
  // and reaches well above a jump; it carries no obstacle data, so a touch is a stumble and a
  // push-back into the lane. Not part of "Sides": the reduced look keeps it.
  static Json Guard(double L) {
    Json kids = Json::array();
    for (int side = -1; side <= 1; side += 2) {
      const char* n = side < 0 ? "L" : "R";
      kids.push_back(
          Box(std::string("Guard") + n, side * 9.3, 4.75, 0, V3(0.6, 8.5, L), "QLV-Terrain"));
      kids.push_back(Object(std::string("Rail") + n, V3(side * 9.3, 1.1, 0),
                            Json::array({Textured(Mesh("box", V3(0.12, 1.2, L), Color({1, 1, 1})),
                                                  "fence", "box", 2.0, 1.2)})));
    }
    return Json{{"name", "Guard"}, {"children", kids}};
  }

  // What stands on a roof, so the skyline reads as houses, towers and sheds rather than
  // boxes: the yard's pitched tile roofs, water tanks and chimneys; downtown's set-back
  // upper floors, antennas and air-conditioning units; the harbour's low-pitched metal shed
  // roofs and vents. `top` is the roof's height; the building's front faces the track from
  // `side`. At most two parts a building, since every object of a laid segment is moved and
  // drawn each frame. Every part is a shape the city already draws (mostly boxes, some
  // wedges, a few cylinders and cones, the facade pictures), so the details add instances to
  // existing batches, not draw calls.
  template <class Rand, class Add>
  static void RoofTop(const Look& look, int side, double x, double top, double cz, double depth,
                      double width, const std::string& tex, double across, double floor,
                      double tint, Rand& detail, Add& add) {
    // A pitched roof over the whole building: two wedges rising to a ridge along the track.
    auto gable = [&](double rise, const std::vector<double>& c) {
      for (int half = -1; half <= 1; half += 2) {
        add("Gable", V3(x + half * depth / 4.0, top + rise / 2.0, cz),
            Json::array({Mesh("wedge", V3(width + 0.3, rise, depth / 2.0 + 0.3),
                              Tint(c, tint))}))["rotation"] = V3(0, half < 0 ? 90 : -90, 0);
      }
    };
    auto box = [&](const std::string& name, double px, double py, double pz, Json size,
                   const std::vector<double>& c) {
      add(name, V3(px, py, pz), Json::array({Mesh("box", size, Color(c))}));
    };
    // Somewhere on the roof, away from its edges.
    auto spot = [&](double& px, double& pz) {
      px = x + (detail() - 0.5) * depth * 0.5;
      pz = cz + (detail() - 0.5) * width * 0.6;
    };
    double px = 0, pz = 0;
    double r = detail();
    if (look.style == "yard") {
      if (r < 0.45) {
        gable(std::min(3.0, depth * 0.35), {0.62, 0.24, 0.18});
      } else if (r < 0.8) {
        spot(px, pz);
        add("Tank", V3(px, top + 1.4, pz),
            Json::array({Mesh("cylinder", V3(2.4, 2.8, 2.4), Color({0.52, 0.36, 0.24}))}));
        add("TankCap", V3(px, top + 3.3, pz),
            Json::array({Mesh("cone", V3(2.6, 1.0, 2.6), Color({0.32, 0.3, 0.3}))}));
      } else {
        spot(px, pz);
        box("Chimney", px, top + 1.1, pz, V3(0.9, 2.2, 0.9), {0.42, 0.22, 0.17});
      }
    } else if (look.style == "downtown") {
      double upTop = top;
      if (r < 0.55 && width > 8.0) {
        // A narrower upper part with the same windows.
        double sh = detail() < 0.5 ? 4.0 : 8.0;
        add("Upper", V3(x + side * depth * 0.1, top + sh / 2.0, cz),
            Json::array({Textured(
                Mesh("box", V3(depth * 0.7, sh, width * 0.7), Tint({1.0, 1.0, 1.0}, tint)), tex,
                "facade", across, floor)}));
        upTop = top + sh;
      } else {
        spot(px, pz);
        box("AirCon", px, top + 0.5, pz, V3(1.6, 1.0, 1.3), {0.72, 0.73, 0.75});
      }
      if (detail() < 0.5)
        box("Mast", x - side * depth * 0.15, upTop + 2.5, cz + (detail() - 0.5) * width * 0.3,
            V3(0.2, 5.0, 0.2), {0.3, 0.3, 0.33});
    } else if (look.style == "harbour") {
      const std::vector<std::vector<double>> metal{
          {0.3, 0.48, 0.62}, {0.62, 0.28, 0.22}, {0.32, 0.52, 0.38}, {0.7, 0.7, 0.68}};
      if (r < 0.55) {
        gable(1.6, metal[static_cast<size_t>(detail() * 3.99)]);
      } else {
        spot(px, pz);
        box("Vent", px, top + 0.4, pz, V3(1.6, 0.8, 1.6), {0.6, 0.62, 0.64});
      }
    }
  }

  // Furniture along a platform or quay that makes it read as one: a lamp post on each side;
  // in the yard and downtown, in about every other segment, a station canopy on two posts
  // with a bench under it; on the harbour's quay, mooring bollards along its edge.
  template <class Rand, class Add>
  static void PlatformFurniture(const Look& look, double L, Rand& detail, Add& add) {
    auto box = [&](const std::string& name, double px, double py, double pz, Json size,
                   const std::vector<double>& c) {
      add(name, V3(px, py, pz), Json::array({Mesh("box", size, Color(c))}));
    };
    for (int side = -1; side <= 1; side += 2) {
      double lz = -L / 2.0 + 4.0 + (L - 8.0) * detail();
      box("LampPost", side * 11.0, 2.6, lz, V3(0.16, 4.2, 0.16), {0.28, 0.3, 0.32});
      add("LampHead", V3(side * 10.8, 4.75, lz),
          Json::array({Mesh("box", V3(0.6, 0.22, 0.4), Color({1.0, 0.93, 0.7}), "emissive")}));
      if (look.style == "harbour") {
        for (double z = -L / 2.0 + 6.0; z < L / 2.0; z += 20.0)
          box("Bollard", side * 9.9, 0.85, z, V3(0.45, 0.7, 0.45), {0.2, 0.21, 0.23});
        continue;
      }
      if (detail() < 0.5) continue;
      double len = std::min(18.0, L - 8.0);
      double c0 = (detail() - 0.5) * (L - len - 4.0);
      std::vector<double> roof = look.style == "yard" ? std::vector<double>{0.3, 0.42, 0.36}
                                                      : std::vector<double>{0.85, 0.86, 0.88};
      for (int end = -1; end <= 1; end += 2)
        box("CanopyPost", side * 14.6, 2.4, c0 + end * (len / 2.0 - 2.0), V3(0.3, 3.8, 0.3),
            {0.3, 0.32, 0.34});
      box("Canopy", side * 13.6, 4.4, c0, V3(4.4, 0.3, len), roof);
      box("Bench", side * 14.0, 0.75, c0, V3(0.6, 0.5, 2.4), {0.6, 0.4, 0.22});
    }
  }

  // Side scenery, deterministic from the code: each theme's buildings with textured facades
  // and roof edges, platforms or quays beside the track, fences with signal lights (red,
  // green, yellow like traffic lights), downtown's spinning signs and the harbour's cranes and
  // containers. All of it is the segment's "Sides", which the reduced look switches off.
  Json Sides(const Segment& s, const Look& look) {
    unsigned h = 2166136261u;
    for (char c : s.code) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    auto next = [&] {
      h = h * 1664525u + 1013904223u;
      return (h >> 8) / static_cast<double>(1 << 24);
    };
    Json kids = Json::array();
    auto add = [&](const std::string& name, Json pos, Json comps) -> Json& {
      kids.push_back(Object(name + std::to_string(kids.size()), pos, comps));
      return kids.back();
    };
    // The small details draw from a stream of their own, so the buildings' sizes and places
    // stay what they were.
    unsigned hd = h ^ 0x9e3779b9u;
    auto detail = [&] {
      hd = hd * 1664525u + 1013904223u;
      return (hd >> 8) / static_cast<double>(1 << 24);
    };
    const double L = s.length;
    if (look.style == "bonus") {
      int n = static_cast<int>(L / 10.0);
      for (int side = -1; side <= 1; side += 2)
        for (int i = 0; i < n; ++i) {
          double z = -L / 2.0 + 5.0 + 10.0 * i;
          std::vector<double> c = look.side;
          double tint = 0.8 + 0.4 * next();
          add("H", V3(side * 10.0, 0.3, z),
              Json::array({Mesh("box", V3(4.0, 0.6, 9.0), Tint(c, tint))}));
        }
      return Json{{"name", "Sides"}, {"children", kids}};
    }
    // Platforms (yard, downtown) or a quay (harbour) from the track's edge to the buildings.
    for (int side = -1; side <= 1; side += 2) {
      std::vector<double> pc = look.style == "harbour" ? std::vector<double>{0.78, 0.78, 0.8}
                                                       : std::vector<double>{1.0, 1.0, 1.0};
      Json deck = Textured(Mesh("box", V3(7.0, 0.5, L), Color(pc)), "platform", "box", 4.0, 4.0);
      add("Platform", V3(side * 12.5, 0.25, 0), Json::array({deck}));
      if (look.style != "harbour")
        add("Edge", V3(side * 9.25, 0.51, 0),
            Json::array({Mesh("box", V3(0.5, 0.02, L), Color({0.96, 0.78, 0.12}))}));
    }
    PlatformFurniture(look, L, detail, add);
    // Buildings along both sides, their fronts at |x| = 16.
    double depth = look.style == "downtown" ? 10.0 : 8.0;
    for (int side = -1; side <= 1; side += 2) {
      double z = -L / 2.0;
      int k = 0;
      while (z < L / 2.0 - 1.0) {
        double width = std::min(L / 2.0 - z, 7.0 + 6.0 * next());
        double height;
        std::string tex = "facade_" + look.style;
        double floor = 3.5;
        std::vector<double> c{1.0, 1.0, 1.0};
        double tint = 0.85 + 0.25 * next();
        if (look.style == "downtown") {
          height = 14.0 + 24.0 * next();
          if (next() < 0.45) tex = "facade_downtown_b";
          floor = 4.0;
        } else if (look.style == "harbour") {
          height = 5.0 + 5.0 * next();
          c = {0.75 + 0.25 * next(), 0.85, 0.95};
        } else {
          height = 6.0 + 7.0 * next();
        }
        // The picture repeats every 4 units across: a whole number of repeats per front.
        double across = width / std::max(1.0, std::round(width / 4.0));
        double x = side * (16.0 + depth / 2.0), cz = z + width / 2.0;
        Json body = Textured(Mesh("box", V3(depth, height, width - 0.3), Tint(c, tint)), tex,
                             "facade", across, floor);
        add("House", V3(x, height / 2.0, cz), Json::array({body}));
        // The roof edge: a darker band a little wider than the walls.
        std::vector<double> trim =
            look.style == "yard" ? std::vector<double>{0.45, 0.4, 0.38} : look.trim;
        add("Roof", V3(x, height + 0.2, cz),
            Json::array({Mesh("box", V3(depth + 0.6, 0.4, width + 0.1), Tint(trim, 0.9))}));
        RoofTop(look, side, x, height + 0.4, cz, depth, width - 0.3, tex, across, floor, tint,
                detail, add);
        if (look.style == "downtown" && k % 3 == 1) {
          // A round sign on the front, spinning like a coin towards the track.
          Json sign =
              Textured(Mesh("cylinder", V3(2.2, 0.3, 2.2), Color({1, 1, 1})), "coin", "mesh", 1, 1);
          Json o = Object("Sign" + std::to_string(kids.size()),
                          V3(side * 15.6, std::min(height - 2.0, 9.0), cz),
                          Json::array({Json{{"type", "RotateQuads"}, {"speedRotate", 90.0}}}));
          o["rotation"] = V3(0, side > 0 ? -90 : 90, 0);
          Json disc = Object("Disc", V3(0, 0, 0), Json::array({sign}));
          disc["rotation"] = V3(90, 0, 0);
          o["children"] = Json::array({disc});
          kids.push_back(o);
        }
        z += width;
        ++k;
      }
    }
    // Fences at the platforms' edges with a signal light on a post.
    if (look.style != "downtown") {
      for (int side = -1; side <= 1; side += 2) {
        add("Fence", V3(side * 15.6, 1.5, 0),
            Json::array({Textured(Mesh("box", V3(0.08, 2.0, L), Color({1, 1, 1})), "fence", "box",
                                  2.0, 2.0)}));
      }
      int side = next() < 0.5 ? -1 : 1;
      double z = -L / 2.0 + 6.0 + (L - 12.0) * next();
      add("Post", V3(side * 9.6, 2.0, z),
          Json::array({Mesh("box", V3(0.25, 4.0, 0.25), Color({0.25, 0.25, 0.28}))}));
      add("Head", V3(side * 9.6, 4.4, z),
          Json::array({Mesh("box", V3(0.6, 1.0, 0.45), Color({0.12, 0.12, 0.14}))}));
      Json lamp =
          Object("Lamp" + std::to_string(kids.size()), V3(side * 9.6, 4.4, z - 0.25),
                 Json::array({Mesh("sphere", V3(0.38, 0.38, 0.2), Color({1, 0.2, 0.1}), "emissive"),
                              Json{{"type", "ChangeLightFence"},
                                   {"lightRed", Json::array({1.0, 0.18, 0.1, 1.0})},
                                   {"lightGreen", Json::array({0.2, 1.0, 0.35, 1.0})},
                                   {"lightYellow", Json::array({1.0, 0.8, 0.1, 1.0})}}}));
      kids.push_back(lamp);
    }
    if (look.style == "harbour") {
      // A crane over the quay on one side, stacked containers on the other.
      int side = (s.code.back() % 2) ? 1 : -1;
      double z = -L / 4.0 + L / 2.0 * next();
      std::vector<double> crane{0.95, 0.55, 0.12};
      for (int leg = -1; leg <= 1; leg += 2)
        add("Crane", V3(side * 13.0, 9.0, z + leg * 2.0),
            Json::array({Mesh("box", V3(0.6, 18.0, 0.6), Color(crane))}));
      add("Crane", V3(side * 11.0, 18.3, z),
          Json::array({Mesh("box", V3(12.0, 1.0, 1.2), Color(crane))}));
      add("Crane", V3(side * 15.5, 16.6, z),
          Json::array({Mesh("box", V3(3.0, 2.4, 2.6), Color({0.25, 0.3, 0.35}))}));
      const std::vector<std::vector<double>> boxes{
          {0.85, 0.25, 0.2}, {0.2, 0.45, 0.75}, {0.25, 0.6, 0.35}, {0.9, 0.7, 0.2}};
      for (int i = 0; i < 3; ++i) {
        double cz = -L / 2.0 + 8.0 + i * 12.0;
        int stack = 1 + static_cast<int>(next() * 2.5);
        for (int k = 0; k < stack; ++k)
          add("Container", V3(-side * 12.8, 0.5 + 1.3 + k * 2.6, cz),
              Json::array({Textured(
                  Mesh("box", V3(2.5, 2.6, 6.0), Color(boxes[(i + k + s.code.back()) % 4])),
                  "facade_harbour", "box", 3.0, 2.6)}));
      }
    }
    return Json{{"name", "Sides"}, {"children", kids}};
  }

  // Each theme's light, sky and fog, applied when its backdrop shows: the yard in a warm
  // afternoon haze, downtown under a clear blue sky, the harbour in a cooler sea breeze. The
  // sun stands high behind the camera, so the blob shadows straight below the characters agree
  // with the light on the buildings.
  static Json ThemeLook(const std::string& style) {
    struct L {
      std::vector<double> top, horizon, fog, light, sky, ground;
      double clouds;
    };
    L l;
    if (style == "downtown")
      l = {{0.2, 0.45, 0.9},
           {0.78, 0.86, 0.96},
           {0.78, 0.85, 0.95},
           {1.0, 0.98, 0.95},
           {0.54, 0.58, 0.68},
           {0.36, 0.38, 0.44},
           0.3};
    else if (style == "harbour")
      l = {{0.32, 0.58, 0.82},
           {0.84, 0.92, 0.95},
           {0.82, 0.9, 0.93},
           {0.98, 0.97, 0.92},
           {0.52, 0.6, 0.64},
           {0.3, 0.4, 0.45},
           0.7};
    else
      l = {{0.35, 0.58, 0.9},
           {0.96, 0.86, 0.74},
           {0.93, 0.85, 0.76},
           {1.0, 0.92, 0.8},
           {0.56, 0.55, 0.6},
           {0.46, 0.38, 0.32},
           0.45};
    return Json{{"type", "WorldLook"},
                {"fogStart", 60},
                {"fogEnd", 140},
                {"fogColor", Color(l.fog)},
                {"skyTop", Color(l.top)},
                {"skyHorizon", Color(l.horizon)},
                {"skyGround", Color(l.fog)},
                {"cloudiness", l.clouds},
                {"sunDirection", V3(0.25, 1.0, -0.3)},
                {"lightDirection", V3(-0.25, -1.0, 0.3)},
                {"lightColor", Color(l.light)},
                {"ambientColor", Color(l.sky)},
                {"groundAmbientColor", Color(l.ground)}};
  }

  // The far-city backdrop: one skyline per normal scene's look, far down the track beyond the
  // fog, which the FakeCity component shows for the running scene.
  Json Backdrop() {
    Json looksList = Json::array(), kids = Json::array();
    std::map<std::string, const Segment*> byCode;
    for (const auto& sg : segments) byCode[sg.code] = &sg;
    std::vector<std::string> made;
    for (const auto& sc : scenes) {
      std::string name;
      if (!sc.bonus && !sc.codes.empty() && byCode.count(sc.codes[0]))
        name = byCode[sc.codes[0]]->look;
      looksList.push_back(name);
      if (name.empty() || std::find(made.begin(), made.end(), name) != made.end()) continue;
      made.push_back(name);
      const Look& look = looks[name];
      unsigned h = 2166136261u;
      for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
      auto next = [&] {
        h = h * 1664525u + 1013904223u;
        return (h >> 8) / static_cast<double>(1 << 24);
      };
      Json sky = Json::array();
      int n = 0;
      for (int row = 0; row < 2; ++row) {
        double x = -140.0 + 10.0 * next();
        while (x < 140.0) {
          double w = 14.0 + 14.0 * next();
          double hgt = look.style == "downtown"  ? 45.0 + 70.0 * next()
                       : look.style == "harbour" ? 28.0 + 22.0 * next()
                                                 : 30.0 + 28.0 * next();
          double z = 235.0 + row * 40.0 + 8.0 * next();
          std::string tex = "facade_" + look.style;
          if (look.style == "downtown" && next() < 0.4) tex = "facade_downtown_b";
          double shade = row == 0 ? 1.0 : 0.8;
          Json m =
              Textured(Mesh("box", V3(w, hgt, 12.0), Tint({0.9, 0.93, 1.0}, shade), "backdrop"),
                       tex, "facade", w / std::max(1.0, std::round(w / 8.0)), 7.0);
          std::string label = "B";
          label += std::to_string(n++);
          sky.push_back(Object(label, V3(x + w / 2.0, hgt / 2.0 - 32.0, z), Json::array({m})));
          x += w + 2.0 + 6.0 * next();
        }
      }
      if (look.style == "harbour")
        for (int i = 0; i < 4; ++i) {
          double x = -100.0 + 65.0 * i + 10.0 * next();
          Json mast = Mesh("box", V3(2.0, 70.0, 2.0), Tint({0.95, 0.55, 0.15}, 0.9), "backdrop");
          Json boom = Mesh("box", V3(36.0, 2.5, 2.5), Tint({0.95, 0.55, 0.15}, 0.9), "backdrop");
          sky.push_back(Object("Mast" + std::to_string(i), V3(x, 3.0, 228.0), Json::array({mast})));
          sky.push_back(
              Object("Boom" + std::to_string(i), V3(x - 10.0, 36.0, 228.0), Json::array({boom})));
        }
      kids.push_back(Json{{"name", name},
                          {"active", false},
                          {"components", Json::array({ThemeLook(look.style)})},
                          {"children", sky}});
    }
    return Json{{"name", "FakeCity"},
                {"components", Json::array({Json{{"type", "FakeCity"}, {"looks", looksList}}})},
                {"children", kids}};
  }

  bool MakeSegment(const Segment& s, Json& out) {
    Build b;
    b.seg = &s;
    b.look = &looks[s.look];
    const Look& look = *b.look;
    for (const auto& line : s.lines) {
      // Split at "|": each part is an element with an optional %P.
      std::vector<std::vector<std::string>> parts(1);
      for (const auto& w : line) {
        if (w == "|")
          parts.emplace_back();
        else
          parts.back().push_back(w);
      }
      std::vector<std::string> paths;
      std::vector<bool> isInstead;
      for (size_t i = 0; i < parts.size(); ++i) {
        auto p = parts[i];
        int percent = 100;
        if (!p.empty() && p.back()[0] == '%') {
          percent = std::stoi(p.back().substr(1));
          p.pop_back();
        }
        if (p.empty()) {
          b.error = "empty element";
          break;
        }
        paths.push_back(Element(b, p, i > 0, percent));
        if (!b.error.empty()) break;
      }
      if (!b.error.empty()) {
        errors.push_back("segment " + s.code + ": " + b.error);
        return false;
      }
      // Each element gives way to the next: objectOther of element i is element i + 1.
      for (size_t i = 0; i + 1 < paths.size(); ++i) {
        if (paths[i].empty() || paths[i + 1].empty()) continue;
        Json* target = nullptr;
        auto find = [&](Json& list) {
          for (auto& o : list)
            if (paths[i].size() > o["name"].get<std::string>().size() &&
                paths[i].substr(paths[i].rfind('/') + 1) == o["name"].get<std::string>())
              target = &o;
        };
        find(i == 0 ? b.displays : b.insteads);
        if (!target) continue;  // coin groups give way to nothing
        for (auto& c : (*target)["components"])
          if (c["type"] == "BarrierController" || c["type"] == "ItemInformation")
            c["objectOther"] = paths[i + 1];
      }
    }
    const double L = s.length;
    Json info{{"type", "TerrainInformation"},
              {"codeTerrain", s.code},
              {"lengthTerrain", L},
              {"supportMenu", s.menu},
              {"objectTwoSide", "@./Sides"},
              {"containDisplays", "@./Displays"},
              {"containInsteads", "@./Insteads"},
              {"coinDisplays", "@./Coins"},
              {"coinInsteads", "@./CoinsInstead"}};
    if (!s.subs.empty()) {
      info["listTerrainRan"] = s.subs;
      info["percentRan"] = s.subPercent;
    }
    Json children = Json::array();
    if (look.style != "bonus") {
      // The track bed: ballast and sleepers under each lane (one repeat per lane across, two
      // sleepers per 2.5 units along), tinted by the theme.
      Json ground = Box("Ground", 0, -0.5, 0, V3(30.0, 1.0, L), "QLV-Terrain");
      ground["components"].push_back(Textured(Mesh("box", V3(30.0, 1.0, L), Tint(look.ground, 2.2)),
                                              "trackbed", "box", 5.0, 2.5));
      children.push_back(ground);
      Json marks = Json::array();
      for (int ln = -1; ln <= 1; ++ln) {
        // Two rails on the sleepers of every lane: a dark web under a bright running top.
        for (int r = -1; r <= 1; r += 2) {
          marks.push_back(Json{{"name", "Rail" + std::to_string(marks.size())},
                               {"position", V3(5.0 * ln + 0.75 * r, 0.09, 0)},
                               {"components", Json::array({Mesh("box", V3(0.16, 0.18, L),
                                                                Color({0.36, 0.33, 0.32}))})}});
          marks.push_back(Json{{"name", "Rail" + std::to_string(marks.size())},
                               {"position", V3(5.0 * ln + 0.75 * r, 0.19, 0)},
                               {"components", Json::array({Mesh("box", V3(0.2, 0.04, L),
                                                                Color({0.8, 0.8, 0.84}))})}});
        }
      }
      children.push_back(Json{{"name", "Marks"}, {"children", marks}});
    }
    children.push_back(Sides(s, look));
    if (look.style != "bonus") children.push_back(Guard(L));
    children.push_back(Json{{"name", "Fixed"}, {"children", b.fixed}});
    children.push_back(Json{{"name", "Displays"}, {"children", b.displays}});
    children.push_back(Json{{"name", "Insteads"}, {"children", b.insteads}});
    children.push_back(Json{{"name", "Coins"}, {"children", b.coins}});
    children.push_back(Json{{"name", "CoinsInstead"}, {"children", b.coinsInstead}});
    out = Json{
        {"name", s.code},
        {"active", false},
        {"components",
         Json::array(
             {info, Json{{"type", "RigidBody"}, {"isKinematic", true}, {"useGravity", false}}})},
        {"children", children}};
    return true;
  }

  // ---- the pool and the trail -----------------------------------------------------------

  Json Pool() {
    Json types = Json::array(), scenesJson = Json::array(), kids = Json::array();
    for (const auto& s : segments) {
      types.push_back("@./" + s.code);
      kids.push_back(Json{{"name", s.code}, {"prefab", "city/" + s.code}});
    }
    for (const auto& sc : scenes) scenesJson.push_back(sc.codes);
    return Json{{"name", "Pool"},
                {"components", Json::array({Json{{"type", "CreatePoolTerrains"},
                                                 {"listTypeTerrain", types},
                                                 {"listSceneTerrain", scenesJson}}})},
                {"children", kids}};
  }

  Json Others() {
    Json coins = Json::array(), items = Json::array(), par = Json::array(), eatC = Json::array(),
         eatI = Json::array(), kids = Json::array();
    for (int i = 0; i < 40; ++i) {
      std::string n = "Trail" + std::to_string(i);
      kids.push_back(Json{{"name", n},
                          {"active", false},
                          {"components", Json::array({Json{{"type", "BoxCollider"},
                                                           {"isTrigger", true},
                                                           {"size", V3(1.6, 1.6, 1.6)}},
                                                      Json{{"type", "ItemInformation"},
                                                           {"typeItem", kTypeItems.at("coin")},
                                                           {"heightItem", true},
                                                           {"meshShow", "@./" + n + "/Model"}}})},
                          {"children", Json::array({Model("Model", "model_item_coin")})}});
      coins.push_back("@./" + n);
    }
    const char* kinds[] = {"magnet",  "xpoint",    "sneaker", "key",    "mysteryBox",
                           "jetpack", "hoverbike", "magnet",  "xpoint", "scoreBooster"};
    int k = 0;
    for (const char* type : kinds) {
      std::string n = "Air" + std::to_string(k++);
      kids.push_back(Json{{"name", n},
                          {"active", false},
                          {"components", Json::array({Json{{"type", "BoxCollider"},
                                                           {"isTrigger", true},
                                                           {"size", V3(1.8, 1.8, 1.8)}},
                                                      Json{{"type", "ItemInformation"},
                                                           {"typeItem", kTypeItems.at(type)},
                                                           {"heightItem", true},
                                                           {"meshShow", "@./" + n + "/Model"}}})},
                          {"children", Json::array({Model("Model", kItemModels.at(type))})}});
      items.push_back("@./" + n);
    }
    for (int i = 0; i < 12; ++i) {
      std::string n = "Appear" + std::to_string(i);
      kids.push_back(
          Json{{"name", n},
               {"components", Json::array({Json{{"type", "ParticleSystem"},
                                                {"duration", 0.4},
                                                {"color", Json::array({1.0, 0.95, 0.5, 1.0})}}})}});
      par.push_back("@./" + n);
    }
    auto eat = [&](const std::string& n, const char* audio, Json color) {
      kids.push_back(
          Json{{"name", n},
               {"components", Json::array({Json{{"type", "PlayParticle"}, {"audioPlay", audio}}})},
               {"children",
                Json::array({Json{{"name", "Burst"},
                                  {"components", Json::array({Json{{"type", "ParticleSystem"},
                                                                   {"duration", 0.35},
                                                                   {"color", color}}})}}})}});
    };
    for (int i = 0; i < 10; ++i) {
      std::string n = "EatCoin" + std::to_string(i);
      eat(n, "EatCoin", Json::array({1.0, 0.85, 0.2, 1.0}));
      eatC.push_back("@./" + n);
    }
    for (int i = 0; i < 4; ++i) {
      std::string n = "EatItem" + std::to_string(i);
      eat(n, "EatItem", Json::array({0.6, 0.9, 1.0, 1.0}));
      eatI.push_back("@./" + n);
    }
    return Json{{"name", "Others"},
                // The trail runs where a flight holds the hero: a jetpack or trampoline flight
                // keeps its feet at 20 and its body reaches 22, so the coins' centres are at 21.
                {"components", Json::array({Json{{"type", "HighItemsController"},
                                                 {"heighItems", kTrailHeight},
                                                 {"listCoins", coins},
                                                 {"listItems", items},
                                                 {"listParCoins", par},
                                                 {"listParEatCoins", eatC},
                                                 {"listParEatItems", eatI}}})},
                {"children", kids}};
  }

  bool Check() {
    std::map<std::string, const Segment*> byCode;
    for (const auto& s : segments) {
      if (byCode.count(s.code)) errors.push_back("segment " + s.code + " is defined twice");
      byCode[s.code] = &s;
    }
    for (const auto& sc : scenes) {
      for (const auto& c : sc.codes)
        if (!byCode.count(c)) errors.push_back("scene " + sc.name + ": no segment " + c);
      for (const auto& c : sc.codes) {
        auto it = byCode.find(c);
        if (it == byCode.end()) continue;
        for (const auto& sub : it->second->subs)
          if (std::find(sc.codes.begin(), sc.codes.end(), sub) == sc.codes.end())
            errors.push_back("scene " + sc.name + ": substitute " + sub + " of " + c +
                             " is not in the scene");
      }
      if (!sc.codes.empty() && byCode.count(sc.codes[0]) && !byCode[sc.codes[0]]->menu)
        errors.push_back("scene " + sc.name + ": its first segment must stand behind the menu");
    }
    return errors.empty();
  }
};

std::string Text(const Json& j) { return j.dump(1) + "\n"; }

}  // namespace

int main(int argc, char** argv) {
  bool check = false;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--check")
      check = true;
    else
      args.push_back(a);
  }
  if (args.size() != 2) {
    std::cerr << "usage: tz_trackgen [--check] city.txt CONTENT_DIR\n";
    return 2;
  }
  Generator g;
  if (!g.Parse(args[0]) || !g.Check()) {
    for (auto& e : g.errors) std::cerr << "trackgen: " << e << "\n";
    return 1;
  }
  std::map<std::string, std::string> files;
  for (const auto& s : g.segments) {
    Json j;
    if (!g.MakeSegment(s, j)) {
      for (auto& e : g.errors) std::cerr << "trackgen: " << e << "\n";
      return 1;
    }
    files["prefabs/city/" + s.code + ".json"] = Text(j);
  }
  files["prefabs/city_pool.json"] = Text(g.Pool());
  files["prefabs/city_others.json"] = Text(g.Others());
  files["prefabs/city_backdrop.json"] = Text(g.Backdrop());
  int stale = 0;
  for (const auto& [rel, text] : files) {
    std::string path = args[1] + "/" + rel;
    if (check) {
      std::ifstream f(path);
      std::stringstream ss;
      ss << f.rdbuf();
      if (!f || ss.str() != text) {
        std::cerr << "trackgen: " << rel << " is out of date; run tz_trackgen " << args[0] << " "
                  << args[1] << "\n";
        ++stale;
      }
    } else {
      std::ofstream f(path);
      f << text;
      if (!f) {
        std::cerr << "trackgen: cannot write " << path << "\n";
        return 1;
      }
    }
  }
  if (!check) std::cout << "trackgen: wrote " << files.size() << " files\n";
  return stale ? 1 : 0;
}
