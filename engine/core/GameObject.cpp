/*
 * Keeps the scene tree and the components on its nodes, and tells the world about each change. An
 * object without a parent is listed in the world's roots, so moving one edits two child lists.
 * Renaming and reparenting also raise a version count on the object and its ancestors. Changes to
 * the active flag, parent or components end in World::RunActivation.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace tz {

GameObject::GameObject(World* world, std::string name)
    : world_(world),
      name_(std::move(name)),
      transform_(this, world ? &world->transformStamps_ : nullptr) {}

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
  // Unname runs while name_ still holds the old name, and Name once it holds the new one.
  world_->Unname(this);
  name_ = std::move(n);
  world_->Name(this);
  world_->NoteHierarchyChange();
  NoteSubtreeChange();
}

void GameObject::NoteSubtreeChange() {
  for (GameObject* g = this; g; g = g->parent_) ++g->subtreeVersion_;
}

void GameObject::DetachFromParent() {
  world_->NoteHierarchyChange();
  // Must come before parent_ is cleared, since it climbs through parent_ to reach the old
  // ancestors.
  NoteSubtreeChange();
  transform_.Stamp();  // its world placement no longer has its old parents in it
  auto& list = parent_ ? parent_->children_ : world_->roots_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  parent_ = nullptr;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // The world placement is read before detaching, while the old parents still contribute to it.
  Vec3 pos = transform_.position();
  Quat rot = transform_.rotation();
  Vec3 scale = transform_.lossyScale();
  DetachFromParent();
  parent_ = parent;
  (parent ? parent->children_ : world_->roots_).push_back(this);
  world_->NoteMovedSubtree(this);  // its subtree now comes after its new siblings
  world_->NoteHierarchyChange();
  NoteSubtreeChange();
  transform_.Changed();
  if (worldPositionStays) {
    transform_.setPosition(pos);
    transform_.setRotation(rot);
    Vec3 ps = parent ? parent->transform_.lossyScale() : Vec3(1.0f);
    // A world scale of 2 under a parent scale of 4 gives a local 0.5; the floor prevents division
    // by a zero parent scale.
    transform_.setLocalScale(scale / glm::max(ps, Vec3(1e-6f)));
  }
  world_->RunActivation(this);
}

// Searches depth first, so a match deep below the first child wins over a direct second child. A
// destroyed child hides its whole subtree.
GameObject* GameObject::FindChild(std::string_view name) const {
  for (GameObject* c : children_) {
    if (c->destroyed_) continue;
    if (c->name_ == name) return c;
    if (GameObject* r = c->FindChild(name)) return r;
  }
  return nullptr;
}

GameObject* GameObject::FindPath(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty and "." parts stay on the current object, so "a//./b" finds the same as "a/b".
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
  // The owner is set before the world is told, because the component reaches its world and
  // transform through it.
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
    // Climbing the base types lets a base type's name find a derived component.
    for (const TypeInfo* t = c->type(); t; t = t->base)
      if (t->name == typeName) return c.get();
  }
  return nullptr;
}

}  // namespace tz
