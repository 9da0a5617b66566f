/*
 * Implements the scene tree: placement, component lookup and the changes that the World has to
 * hear about. Transforms store only local values, and world values are worked out on each call by
 * walking up the parents. Changes to the tree, names or active state first update the object's own
 * fields and then call the World, which reads them to run activation. An object without a parent
 * is listed in the World's roots_, otherwise in its parent's children_.
 */
#include "engine/core/Object.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace tz {

// ---- Transform ------------------------------------------------------------------------

Transform* Transform::parent() const {
  return owner_->parent() ? &owner_->parent()->transform() : nullptr;
}

// Rebuilt only while localMatrixStale_ is set, so whatever writes a local position, rotation or
// scale must also mark it stale, or the old matrix is returned.
Mat4 Transform::localMatrix() const {
  if (localMatrixStale_) {
    Mat4 m = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_);
    localMatrix_ = glm::scale(m, localScale_);
    localMatrixStale_ = false;
  }
  return localMatrix_;
}

Mat4 Transform::localToWorldMatrix() const {
  Mat4 m = localMatrix();
  for (Transform* p = parent(); p; p = p->parent()) m = p->localMatrix() * m;
  return m;
}

// Uses the parent's matrix only, as an object's own rotation and scale do not move its origin.
Vec3 Transform::position() const {
  Transform* p = parent();
  return p ? Vec3(p->localToWorldMatrix() * Vec4(localPosition_, 1.0f)) : localPosition_;
}

void Transform::setPosition(Vec3 world) {
  Transform* p = parent();
  // The parent's world matrix must be invertible, so no scale above this object may be 0.
  localPosition_ = p ? Vec3(glm::inverse(p->localToWorldMatrix()) * Vec4(world, 1.0f)) : world;
  Changed();
}

void Transform::Queue() {
  queued_ = true;
  owner_->world().changed_.push_back(owner_);
}

Quat Transform::rotation() const {
  Quat q = localRotation_;
  // Each parent goes on the left, giving root * ... * parent * local; scale plays no part.
  for (Transform* p = parent(); p; p = p->parent()) q = p->localRotation_ * q;
  return q;
}

void Transform::setRotation(Quat world) {
  Transform* p = parent();
  localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
  Changed();
}

// A plain product per axis that ignores rotation: under a parent scaled (2, 1, 1), a child turned
// 90 degrees about Z still reports (2, 1, 1), although its own Y axis is the one stretched.
Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (Transform* p = parent(); p; p = p->parent()) s *= p->localScale_;
  return s;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  return Vec3(localToWorldMatrix() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  return Vec3(glm::inverse(localToWorldMatrix()) * Vec4(world, 1.0f));
}

// ---- Component ------------------------------------------------------------------------

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // A component not yet attached only stores the flag; AddComponent runs the activation once it
  // has an owner.
  if (owner_) owner_->world().RunActivation(owner_);
}

void Component::Invoke(std::string_view method, float delay) {
  // The rate of -1 marks a call that does not repeat.
  world().ScheduleInvoke(this, method, delay, -1.0f);
}
void Component::InvokeRepeating(std::string_view method, float delay, float rate) {
  world().ScheduleInvoke(this, method, delay, rate);
}
void Component::CancelInvoke() { world().CancelInvokes(this); }
void Component::CancelInvoke(std::string_view method) {
  // An empty name cancels nothing and never reaches the World.
  if (!method.empty()) world().CancelInvokes(this, method);
}
bool Component::IsInvoking(std::string_view method) const {
  return world().HasInvoke(this, method);
}

// ---- GameObject -----------------------------------------------------------------------

GameObject::GameObject(World* world, std::string name)
    : world_(world), name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const GameObject* g = this; g; g = g->parent_)
    if (!g->activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  world_->RunActivation(this);
}

void GameObject::setName(std::string n) {
  // Must come before the new name is stored: Unname is given only the object, so name_ still has
  // to hold the name it is listed under.
  world_->Unname(this);
  name_ = std::move(n);
  world_->Name(this);
  world_->NoteHierarchyChange();
}

// Leaves the object in no list at all, so the caller must put it in one. Erasing keeps the order
// of the remaining siblings, which the searches by name follow.
void GameObject::DetachFromParent() {
  world_->NoteHierarchyChange();
  auto& list = parent_ ? parent_->children_ : world_->roots_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  parent_ = nullptr;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // Read before detaching, because afterwards these would be worked out through the new parent.
  Vec3 pos = transform_.position();
  Quat rot = transform_.rotation();
  Vec3 scale = transform_.lossyScale();
  DetachFromParent();
  parent_ = parent;
  (parent ? parent->children_ : world_->roots_).push_back(this);
  world_->NoteMovedSubtree(this);  // its subtree now comes after its new siblings
  world_->NoteHierarchyChange();
  transform_.Changed();
  if (worldPositionStays) {
    transform_.setPosition(pos);
    transform_.setRotation(rot);
    Vec3 ps = parent ? parent->transform_.lossyScale() : Vec3(1.0f);
    // World scale 6 under a parent of scale 2 gives local scale 3; the lower bound keeps a parent
    // scale of 0 from dividing by zero.
    transform_.setLocalScale(scale / glm::max(ps, Vec3(1e-6f)));
  }
  // The new parents may be active where the old ones were not, or the reverse.
  world_->RunActivation(this);
}

// A destroyed child is skipped with everything below it. A match under the first child wins over a
// second child of the same name.
GameObject* GameObject::FindChild(std::string_view name) const {
  for (GameObject* c : children_) {
    if (c->destroyed_) continue;
    if (c->name_ == name) return c;
    if (GameObject* r = c->FindChild(name)) return r;
  }
  return nullptr;
}

// Empty parts and "." are skipped, so "a//b" equals "a/b" and an empty path gives this object.
// Each step takes the first live child of that name without going back: if that "a" has no "b", a
// second "a" is not tried.
GameObject* GameObject::FindPath(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    const GameObject* next = nullptr;
    for (GameObject* c : cur->children_)
      if (!c->destroyed_ && c->name_ == part) {
        next = c;
        break;
      }
    cur = next;
  }
  return const_cast<GameObject*>(cur);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // The owner must be set before the World is called, since the component reaches its world and
  // transform through it. `c` must not be null.
  raw->owner_ = this;
  components_.push_back(std::move(c));
  world_->RegisterComponent(raw);
  world_->RunActivation(this);
  return raw;
}

Component* GameObject::AddComponentByName(std::string_view typeName) {
  const TypeInfo* t = TypeRegistry::Get().Find(typeName);
  if (!t) {
    Log().error("unknown component type '{}' on '{}'", typeName, name_);
    return nullptr;
  }
  return AddComponent(t->create());
}

Component* GameObject::GetComponentByName(std::string_view typeName) const {
  for (auto& c : components_) {
    if (c->destroyed_) continue;
    // Climbs from the component's own type to its bases, so a base type's name also finds derived
    // components.
    for (const TypeInfo* t = c->type(); t; t = t->base)
      if (t->name == typeName) return c.get();
  }
  return nullptr;
}

}  // namespace tz
