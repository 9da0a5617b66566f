// The model generator's building blocks: a tree of named parts, each with an optional
// procedural mesh, written out as a prefab entry the scene loader reads.
#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/CataloguePalette.h"

namespace modelgen {

namespace palette = tz::palette;

using Json = nlohmann::ordered_json;
using V3 = glm::vec3;
using C4 = glm::vec4;

// An RGBA colour from 0..255 components, as colours are usually picked.
C4 Rgb(int r, int g, int b, int a = 255);
// A colour of the characters' and boards' table shared with their tiles.
C4 Rgb(palette::Rgb8 c);
C4 Shade(C4 c, float f);  // darker (f < 1) or lighter (f > 1), alpha kept

struct Mesh {
  std::string shape = "box";  // box cylinder sphere cone quad wedge capsule
  V3 size{1.0f};
  V3 offset{0.0f};
  C4 color{1.0f};
  std::string material = "lit";
  bool castShadow = false;
  std::string texture;  // content/textures/NAME.png drawn over the colour (empty: none)
  std::string uvMapping = "mesh";
};

// One object of a model: a name, a local placement, an optional mesh, components given as
// JSON and children. A reference returned by Add stays valid while more parts are added.
class Node {
 public:
  explicit Node(std::string name) : name_(std::move(name)) {}

  Node& At(V3 p) {
    pos_ = p;
    return *this;
  }
  Node& Rot(V3 eulerDeg) {
    rot_ = eulerDeg;
    return *this;
  }
  Node& Scale(V3 s) {
    scale_ = s;
    return *this;
  }
  Node& Active(bool on) {
    active_ = on;
    return *this;
  }
  Node& Shape(std::string shape, V3 size, C4 color, V3 offset = V3(0.0f),
              std::string material = "lit");
  Node& Shadow(bool on = true);
  // The mesh's texture, laid by the shape's own coordinates.
  Node& Texture(const std::string& name);
  Node& Component(Json c) {
    components_.push_back(std::move(c));
    return *this;
  }
  // Adds a child and returns it (for chaining on the child).
  Node& Add(std::string name);
  Node& Add(Node child);
  // Adds a child part with just a mesh and returns this node (for chaining on the parent).
  Node& Part(std::string name, std::string shape, V3 size, C4 color, V3 at = V3(0.0f),
             V3 rot = V3(0.0f), std::string material = "lit");
  Node* Find(const std::string& name);

  const std::string& name() const { return name_; }
  V3 position() const { return pos_; }
  V3 rotation() const { return rot_; }
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  const Mesh* mesh() const { return mesh_ ? &*mesh_ : nullptr; }

  Json ToJson() const;
  // Axis-aligned bounds of every mesh in the frame of this node's parent (the model's frame
  // when called on the root); false when there is no mesh.
  bool Bounds(V3& lo, V3& hi) const;

 private:
  void CollectBounds(const glm::mat4& parent, V3& lo, V3& hi, bool& any) const;
  std::string name_;
  V3 pos_{0.0f}, rot_{0.0f}, scale_{1.0f};
  bool active_ = true;
  std::optional<Mesh> mesh_;
  std::vector<Json> components_;
  std::vector<std::unique_ptr<Node>> children_;  // stable: parts keep their address
};

// A finished model: the prefab name (file content/prefabs/NAME.json), its root and a line
// for the list of models.
struct Model {
  std::string prefab;
  std::string what;
  Node root;
};

// A keyframed track and a clip, as the clip player reads them.
struct Track {
  std::string path;
  std::string property;  // localPosition, localEulerAngles, localScale
  bool smooth = true;
  std::vector<std::pair<float, V3>> keys;
};

struct Clip {
  std::string name;
  float length = 1.0f;
  std::string wrap = "once";
  std::vector<Track> tracks;
};

Json TracksJson(const std::vector<Track>& tracks);

// Numbers are written with at most four decimals, so files do not change with rounding noise.
double Round(double v);
Json Vec(V3 v);
Json Col(C4 c);

}  // namespace modelgen
