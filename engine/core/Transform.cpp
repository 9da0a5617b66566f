/*
 * Derives world placement from local values by walking up the parents. The setters turn a world
 * value into a local one and end in Changed(), which marks the local matrix stale and stamps the
 * change. localToWorldMatrix() compares those stamps to tell whether its kept product still holds.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace tz {

Transform* Transform::parent() const {
  return owner_->parent() ? &owner_->parent()->transform() : nullptr;
}

Mat4 Transform::localMatrix() const {
  if (localMatrixStale_) {
    Mat4 m = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_);
    localMatrix_ = glm::scale(m, localScale_);
    localMatrixStale_ = false;
  }
  return localMatrix_;
}

Mat4 Transform::localToWorldMatrix() const {
  if (worldStamp_ != 0) {
    // With a product kept at count 7, a parent stamped 8 stops the walk and forces a new product;
    // reaching the top means nothing is newer.
    const Transform* t = this;
    while (t && t->changeStamp_ <= worldStamp_) t = t->parent();
    if (!t) return worldMatrix_;
  }
  Mat4 m = localMatrix();
  for (Transform* p = parent(); p; p = p->parent()) m = p->localMatrix() * m;
  if (stamps_) {
    worldMatrix_ = m;
    // A stamp of 0 means none kept, so an untouched counter is moved to 1 first.
    worldStamp_ = *stamps_ != 0 ? *stamps_ : (*stamps_ = 1);
  }
  return m;
}

Vec3 Transform::position() const {
  Transform* p = parent();
  return p ? Vec3(p->localToWorldMatrix() * Vec4(localPosition_, 1.0f)) : localPosition_;
}

void Transform::setPosition(Vec3 world) {
  Transform* p = parent();
  // Needs an invertible parent matrix, so no zero scale above.
  localPosition_ = p ? Vec3(glm::inverse(p->localToWorldMatrix()) * Vec4(world, 1.0f)) : world;
  Changed();
}

void Transform::Queue() {
  queued_ = true;
  owner_->world().changed_.push_back(owner_);
}

Quat Transform::rotation() const {
  Quat q = localRotation_;
  for (Transform* p = parent(); p; p = p->parent()) q = p->localRotation_ * q;
  return q;
}

void Transform::setRotation(Quat world) {
  Transform* p = parent();
  localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
  Changed();
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  // Multiplied axis by axis, ignoring rotations between levels.
  for (Transform* p = parent(); p; p = p->parent()) s *= p->localScale_;
  return s;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  return Vec3(localToWorldMatrix() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  return Vec3(glm::inverse(localToWorldMatrix()) * Vec4(world, 1.0f));
}

}  // namespace tz
