/*
 * Builds a camera's view and projection matrices and copies out its last target picture. The view
 * uses the transform's rotation and position but no scale. ProjectionMatrix clamps its inputs
 * before PerspectiveLH divides by them, and ReadTarget hands out pixels only when their count
 * matches the stated size.
 */
#include "engine/render/Camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/PortableMath.h"
#include "engine/core/World.h"
#include "engine/platform/Image.h"

namespace tz {

TZ_REFLECT(Camera) {
  t.Field("fov", &Camera::fov)
      .Field("nearClip", &Camera::nearClip)
      .Field("farClip", &Camera::farClip);
  t.Field("clearColor", &Camera::clearColor).Field("depth", &Camera::depth);
  t.Field("targetWidth", &Camera::targetWidth).Field("targetHeight", &Camera::targetHeight);
  t.Field("drawSky", &Camera::drawSky);
}

Mat4 Camera::ViewMatrix() const {
  const Transform& tr = transform();
  Quat q = tr.rotation();
  Vec3 right = q * Vec3(1, 0, 0), up = q * Vec3(0, 1, 0), fwd = q * Vec3(0, 0, 1);
  Vec3 p = tr.position();
  Mat4 v(1.0f);
  for (int c = 0; c < 3; ++c) {
    v[c][0] = right[c];
    v[c][1] = up[c];
    v[c][2] = fwd[c];
  }
  // With the axes as rows the rotation is inverted, so the position is projected onto them and
  // negated: an unrotated camera at z = -5 puts the origin at depth 5.
  v[3] = Vec4(-glm::dot(right, p), -glm::dot(up, p), -glm::dot(fwd, p), 1.0f);
  return v;
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
  float n = std::max(nearClip, 1e-3f);
  float f = std::max(farClip, n + 1e-2f);
  return PerspectiveLH(glm::clamp(fov, 1.0f, 179.0f), std::max(aspect, 1e-3f), n, f);
}

Mat4 PerspectiveLH(float fovDegrees, float aspect, float nearClip, float farClip) {
  float tanHalf = PortableTan(glm::radians(fovDegrees) / 2.0f);
  Mat4 m(0.0f);
  m[0][0] = 1.0f / (aspect * tanHalf);
  m[1][1] = 1.0f / tanHalf;
  // Near maps to -1 and far to 1 after the divide by z: for 1 and 3 the terms are 2 and -3, giving
  // -1/1 and 3/3.
  m[2][2] = (farClip + nearClip) / (farClip - nearClip);
  m[2][3] = 1.0f;
  m[3][2] = -(2.0f * farClip * nearClip) / (farClip - nearClip);
  return m;
}

bool Camera::ReadTarget(Picture& out) const {
  if (pictureWidth <= 0 || pictureHeight <= 0 ||
      targetPixels.size() != static_cast<size_t>(pictureWidth) * pictureHeight * 4)
    return false;
  out.width = pictureWidth;
  out.height = pictureHeight;
  out.rgba = targetPixels;
  return true;
}

void RegisterCameraTypes() {
  Camera::StaticType();
  CameraFollow::StaticType();
}

}  // namespace tz
