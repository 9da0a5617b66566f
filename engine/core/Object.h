// Scene objects: GameObject with its Transform and Components, and the engine hooks.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace tz {

class World;
class GameObject;
class Component;
struct TypeInfo;
struct Collision;
class Collider;

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}

  GameObject* gameObject() const { return owner_; }
  Transform* parent() const;

  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) {
    localPosition_ = p;
    Changed();
  }
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q) {
    localRotation_ = glm::normalize(q);
    Changed();
  }
  Vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
  void setLocalEulerAngles(Vec3 deg) {
    localRotation_ = QuatFromEuler(deg);
    Changed();
  }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) {
    localScale_ = s;
    Changed();
  }

  Vec3 position() const;
  void setPosition(Vec3 world);
  Quat rotation() const;
  void setRotation(Quat world);
  Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
  void setEulerAngles(Vec3 deg) { setRotation(QuatFromEuler(deg)); }
  Vec3 lossyScale() const;

  Mat4 localMatrix() const;
  Mat4 localToWorldMatrix() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }

  void Translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }

 private:
  friend class GameObject;
  friend class World;
  // A watched object joins the world's list of changed objects once per change batch.
  // Every change of the local values passes here.
  void Changed() {
    localMatrixStale_ = true;
    if (watched_ && !queued_) Queue();
  }
  void Queue();

  GameObject* owner_;
  bool watched_ = false;  // someone (the physics) mirrors this object's placement
  bool queued_ = false;   // in the world's list of changed objects
  // localMatrix() is kept until the local values change: the world placement of an object
  // multiplies the local matrices of all its parents, and most of them never move.
  mutable bool localMatrixStale_ = true;
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};
  mutable Mat4 localMatrix_{1.0f};
};

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  // Copies carry the settings, never the identity (owner, life token, lifecycle state).
  Component(const Component& other) : enabled_(other.enabled_) {}
  Component& operator=(const Component& other) {
    enabled_ = other.enabled_;
    return *this;
  }

  virtual const TypeInfo* type() const = 0;

  GameObject* gameObject() const { return owner_; }
  Transform& transform() const;
  World& world() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isActiveAndEnabled() const { return live_; }
  bool destroyed() const { return destroyed_; }

  // A weak token that expires when this component is destroyed. Timed calls, tasks and
  // other engine handles that outlive a frame check it before touching the component.
  std::weak_ptr<void> lifeToken() const { return life_; }

  // Engine hooks (the frame order is in World::Step).
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // A type that does not override a frame hook reaches these; the world then stops calling
  // that hook on it (most scene objects have none: meshes, colliders, markers).
  virtual void FixedUpdate() { skipHooks_ |= kSkipFixedUpdate; }
  virtual void Update() { skipHooks_ |= kSkipUpdate; }
  virtual void LateUpdate() { skipHooks_ |= kSkipLateUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider*) {}

  // Timed calls by method name through the class's method table (see Reflection.h).
  // Unknown names are logged and ignored.
  void Invoke(std::string_view method, float delay);
  void InvokeRepeating(std::string_view method, float delay, float rate);
  void CancelInvoke();
  void CancelInvoke(std::string_view method);
  bool IsInvoking(std::string_view method) const;

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_ = nullptr;
  std::shared_ptr<char> life_ = std::make_shared<char>(0);
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  static constexpr uint8_t kSkipFixedUpdate = 1, kSkipUpdate = 2, kSkipLateUpdate = 4;
  uint8_t skipHooks_ = 0;     // frame hooks this component's type leaves to the base
  uint8_t listed_ = 0;        // frame hooks whose run list holds it (same bits)
  bool queuedStart_ = false;  // waiting in the world's start queue
  bool live_ = false;         // OnEnable has run and OnDisable has not
  bool destroyed_ = false;
  uint64_t seq_ = 0;  // creation order in its world
};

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
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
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
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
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

  World* world_;
  uint64_t id_ = 0;
  std::string name_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroyed_ = false;
  bool keepOnLoad_ = false;
  bool constructing_ = false;  // set by loaders while fields are filled: no hooks yet
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_;
};

}  // namespace tz
