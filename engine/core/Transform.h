// Where a scene object is: its local position, rotation and scale under its parent, and the
// world placement they make.
#pragma once
#include <cstdint>

#include "engine/core/Math.h"

namespace tz {

class GameObject;

class Transform {
 public:
  // `stamps` counts the changes of the world's transforms (null: the world placement is
  // worked out afresh every time it is asked for).
  explicit Transform(GameObject* owner, uint64_t* stamps = nullptr)
      : owner_(owner), stamps_(stamps) {}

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
    Stamp();
    if (watched_ && !queued_) Queue();
  }
  // The world placement of this object and of its subtree is to be worked out again.
  void Stamp() {
    if (stamps_) changeStamp_ = ++*stamps_;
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
  // localToWorldMatrix() is kept too, with the count of changes it was made at: it holds while
  // neither this object nor any parent has changed since (their own stamps are not newer).
  // It is the very product worked out before, so keeping it changes no value.
  uint64_t* stamps_ = nullptr;
  uint64_t changeStamp_ = 0;
  mutable uint64_t worldStamp_ = 0;  // 0: none kept
  mutable Mat4 worldMatrix_{1.0f};
};

}  // namespace tz
