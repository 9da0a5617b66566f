// The physics module's own records behind its components, shared by its sources (the world
// and the components' own files). Nothing outside engine/physics includes this header.
#pragma once
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace tz::physics_records {

inline btVector3 ToBt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 ToVec(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat ToQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(Vec3 p, Quat q) { return btTransform(ToBt(q), ToBt(p)); }

// Position, rotation and lossy scale, composed the way Transform composes them.
struct TRS {
  Vec3 p{0.0f};
  Quat r{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 s{1.0f};
};

enum class Kind : uint8_t { Static, Kinematic, Dynamic, Trigger };

struct Part;
struct BodyRec;

// The objects a record's placement is read from, and whether it must be read again.
struct Watching {
  std::vector<GameObject*> objects;
  uint64_t key = 0;  // the chain hash and its end the list was made from
  const GameObject* stop = nullptr;
  bool listed = false;
  bool dirty = false;
};

// One registered BoxCollider.
struct ColRec {
  BoxCollider* c = nullptr;
  PhysicsWorld::Impl* impl = nullptr;
  uint64_t seq = 0;
  size_t index = 0;  // in Impl::cols
  btBoxShape* shape = nullptr;
  Part* part = nullptr;  // null until placed (or after its body left)
  int child = -1;        // index in the part's compound
  BodyRec* body = nullptr;
  int layer = -1;
  bool trigger = false;
  // Last placement written to Bullet: world space for a lone collider, in the body's
  // frame for a member of a body.
  Vec3 pos{0.0f}, half{0.0f};
  Quat rot{1.0f, 0.0f, 0.0f, 0.0f};
  bool placed = false;
  uint64_t chain = 0;
  Vec3 size{0.0f}, center{0.0f};  // the component's settings at the last sync
  Watching watch;
};

// One Bullet collision object: a lone static/trigger box, a body, or a body's triggers.
struct Part {
  btCollisionObject* obj = nullptr;
  btCompoundShape* compound = nullptr;  // null for a lone box
  std::vector<ColRec*> cols;            // by child index
  BodyRec* body = nullptr;
  Kind kind = Kind::Static;
  bool inWorld = false;
  bool structDirty = false;  // membership, layers or kind changed: re-insert
  bool compoundDirty = false;
  bool aabbDirty = false;
  bool queued = false;
};

struct BodyRec {
  RigidBody* rb = nullptr;
  GameObject* go = nullptr;
  uint64_t seq = 0;
  size_t index = 0;  // in Impl::bodies
  btRigidBody* bt = nullptr;
  Part main;                       // the rigid body with the solid colliders
  std::unique_ptr<Part> triggers;  // trigger colliders, following the body
  bool applied = false;            // the settings below have been applied once
  bool kinematic = false;
  float mass = 1.0f;
  bool useGravity = true;
  bool freeze = true;
  bool freezeZ = false;
  TRS last;  // the object's world placement as last read or written
  bool placed = false;
  Watching watch;
};

// What watches an object: a collider or a body.
struct Watcher {
  ColRec* col = nullptr;
  BodyRec* body = nullptr;
  bool operator==(const Watcher& o) const { return col == o.col && body == o.body; }
};

}  // namespace tz::physics_records
