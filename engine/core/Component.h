// The behaviours and data attached to scene objects, with the engine hooks the world calls
// (the frame order is in World::Step) and timed calls by method name.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

namespace tz {

class World;
class GameObject;
class Transform;
struct TypeInfo;
struct Collision;
class Collider;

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
  bool queuedDestroy_ = false;  // in the world's queue of single components to release
  uint64_t seq_ = 0;            // creation order in its world
};

}  // namespace tz
