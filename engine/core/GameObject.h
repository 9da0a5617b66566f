// A scene object: its name, layer, place in the hierarchy, Transform and Components.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Transform.h"

namespace tz {

class World;

class GameObject {
 public:
  GameObject(World* world, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  // A number unique within the world, given in creation order (stable across runs).
  uint64_t instanceId() const { return id_; }
  void setName(std::string n);
  World& world() const { return *world_; }

  int layer() const { return layer_; }
  void setLayer(int layer) {
    layer_ = layer;
    transform_.Changed();
  }
  // A watched object is listed in World::TakeChangedObjects after its transform, its parent
  // or its layer changes (the physics watches the objects its colliders hang from).
  void setChangesWatched(bool on) { transform_.watched_ = on; }
  bool changesWatched() const { return transform_.watched_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool on);
  bool destroyed() const { return destroyed_; }
  // Set by SceneManager::DontDestroyOnLoad: this root object and its subtree outlive scene
  // replacements.
  bool keptOnSceneLoad() const { return keepOnLoad_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // Counts the changes of the tree below this object (objects made, destroyed, renamed or
  // moved in or out of it): a search by name from here gives the same answer while it stays.
  uint64_t subtreeVersion() const { return subtreeVersion_; }

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  // Re-parents; with worldPositionStays the world placement is kept.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  // First descendant with this exact name, depth first, in child order.
  GameObject* FindChild(std::string_view name) const;
  // A path of child names separated by "/", from this object.
  GameObject* FindPath(std::string_view path) const;

  Component* AddComponent(std::unique_ptr<Component> c);
  template <class T, class... A>
  T* AddComponent(A&&... args) {
    return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<A>(args)...)));
  }
  Component* AddComponentByName(std::string_view typeName);
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = CastComponent<T>(c.get())) return t;
    return nullptr;
  }
  Component* GetComponentByName(std::string_view typeName) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = CastComponent<T>(c.get())) out.push_back(t);
    for (auto* ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  friend class Transform;
  friend class SceneLoader;
  friend class SceneManager;
  void PropagateActive();
  void DetachFromParent();
  // This object's and its parents' subtree versions move on.
  void NoteSubtreeChange();

  World* world_;
  uint64_t id_ = 0;
  std::string name_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroyed_ = false;
  bool keepOnLoad_ = false;
  bool constructing_ = false;  // set by loaders while fields are filled: no hooks yet
  bool released_ = false;      // out of the world, freed when its destroy flush ends
  bool lateDestroy_ = false;   // has a delayed Destroy pending
  size_t slot_ = 0;            // index in the world's object list
  size_t nameSlot_ = 0;        // index in the world's list of objects of its name
  GameObject* parent_ = nullptr;
  uint64_t subtreeVersion_ = 0;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_;
};

}  // namespace tz
