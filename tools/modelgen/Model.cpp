/*
 * Assembles a tree of parts through chained setters and turns it into JSON or into an axis-aligned
 * box. ToJson walks the tree from the top and leaves out placement values that equal their
 * defaults, so an absent key stands for the default. Bounds walks the same tree, passing the
 * accumulated matrix down to the children. Numbers go through Round on their way into the JSON.
 */
#include "Model.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace modelgen {

C4 Rgb(int r, int g, int b, int a) { return C4(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f); }
C4 Rgb(palette::Rgb8 c) { return Rgb(c.r, c.g, c.b); }

// The factor can push a component past 1, hence the clamp: 0.9 lightened by 1.5 gives 1, not 1.35.
C4 Shade(C4 c, float f) {
  return C4(std::clamp(c.r * f, 0.0f, 1.0f), std::clamp(c.g * f, 0.0f, 1.0f),
            std::clamp(c.b * f, 0.0f, 1.0f), c.a);
}

double Round(double v) {
  double r = std::round(v * 10000.0) / 10000.0;
  return r == 0.0 ? 0.0 : r;  // never "-0"
}

Json Vec(V3 v) { return Json::array({Round(v.x), Round(v.y), Round(v.z)}); }
Json Col(C4 c) { return Json::array({Round(c.r), Round(c.g), Round(c.b), Round(c.a)}); }

// Replaces the whole mesh, so a texture or shadow set earlier is lost. Call it before Texture and
// Shadow, which do nothing on a node without a mesh.
Node& Node::Shape(std::string shape, V3 size, C4 color, V3 offset, std::string material) {
  Mesh m;
  m.shape = std::move(shape);
  m.size = size;
  m.color = color;
  m.offset = offset;
  m.material = std::move(material);
  mesh_ = m;
  return *this;
}

Node& Node::Texture(const std::string& name) {
  if (mesh_) mesh_->texture = name;
  return *this;
}

Node& Node::Shadow(bool on) {
  if (mesh_) mesh_->castShadow = on;
  return *this;
}

Node& Node::Add(std::string name) {
  children_.push_back(std::make_unique<Node>(std::move(name)));
  return *children_.back();
}

// Moves the child and its subtree to a new address, so later changes must go through the returned
// reference, not through the variable passed in.
Node& Node::Add(Node child) {
  children_.push_back(std::make_unique<Node>(std::move(child)));
  return *children_.back();
}

Node& Node::Part(std::string name, std::string shape, V3 size, C4 color, V3 at, V3 rot,
                 std::string material) {
  Add(std::move(name))
      .At(at)
      .Rot(rot)
      .Shape(std::move(shape), size, color, V3(0.0f), std::move(material));
  return *this;
}

// Searches depth first, starting with this node; among duplicate names the first one reached, in
// the order of adding, wins.
Node* Node::Find(const std::string& name) {
  if (name_ == name) return this;
  for (auto& c : children_)
    if (Node* f = c->Find(name)) return f;
  return nullptr;
}

Json Node::ToJson() const {
  Json j;
  j["name"] = name_;
  if (!active_) j["active"] = false;
  if (pos_ != V3(0.0f)) j["position"] = Vec(pos_);
  if (rot_ != V3(0.0f)) j["rotation"] = Vec(rot_);
  if (scale_ != V3(1.0f)) j["scale"] = Vec(scale_);
  Json comps = Json::array();
  for (const Json& c : components_) comps.push_back(c);
  if (mesh_) {
    Json m;
    m["type"] = "MeshRenderer";
    m["mesh"] = mesh_->shape;
    m["size"] = Vec(mesh_->size);
    if (mesh_->offset != V3(0.0f)) m["offset"] = Vec(mesh_->offset);
    m["color"] = Col(mesh_->color);
    if (mesh_->material != "lit") m["material"] = mesh_->material;
    if (mesh_->castShadow) m["castShadow"] = true;
    if (!mesh_->texture.empty()) m["texture"] = mesh_->texture;
    comps.push_back(m);
  }
  if (!comps.empty()) j["components"] = comps;
  if (!children_.empty()) {
    Json ch = Json::array();
    for (auto& c : children_) ch.push_back(c->ToJson());
    j["children"] = ch;
  }
  return j;
}

namespace {
// The same rotation order as the engine: about Z, then X, then Y.
glm::mat4 Euler(V3 deg) {
  V3 r = glm::radians(deg);
  glm::quat q = glm::angleAxis(r.y, V3(0, 1, 0)) * glm::angleAxis(r.x, V3(1, 0, 0)) *
                glm::angleAxis(r.z, V3(0, 0, 1));
  return glm::mat4_cast(q);
}
}  // namespace

void Node::CollectBounds(const glm::mat4& parent, V3& lo, V3& hi, bool& any) const {
  // Read from right to left: scale, rotation, translation, then the parent's matrix.
  glm::mat4 m = parent * glm::translate(glm::mat4(1.0f), pos_) * Euler(rot_) *
                glm::scale(glm::mat4(1.0f), scale_);
  if (mesh_) {
    V3 h = mesh_->size * 0.5f;
    for (int i = 0; i < 8; ++i) {
      // The bits of i pick the signs: i = 5 is binary 101, giving +x, -y, +z. A rotated box can
      // have its extremes at any of the eight corners.
      V3 c(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
      V3 w = V3(m * glm::vec4(mesh_->offset + c, 1.0f));
      // The first corner replaces lo and hi, so the values the caller passed in don't matter.
      lo = any ? glm::min(lo, w) : w;
      hi = any ? glm::max(hi, w) : w;
      any = true;
    }
  }
  for (auto& c : children_) c->CollectBounds(m, lo, hi, any);
}

// Leaves lo and hi untouched when it returns false. Inactive nodes are counted too.
bool Node::Bounds(V3& lo, V3& hi) const {
  bool any = false;
  CollectBounds(glm::mat4(1.0f), lo, hi, any);
  return any;
}

Json TracksJson(const std::vector<Track>& tracks) {
  Json out = Json::array();
  for (const Track& t : tracks) {
    Json j;
    j["path"] = t.path;
    j["property"] = t.property;
    j["interp"] = t.smooth ? "smooth" : "linear";
    Json keys = Json::array();
    for (auto& [time, v] : t.keys)
      keys.push_back(Json::array({Round(time), Round(v.x), Round(v.y), Round(v.z)}));
    j["keys"] = keys;
    out.push_back(j);
  }
  return out;
}

}  // namespace modelgen
