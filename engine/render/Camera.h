// Cameras: where the world is seen from. A camera looks along its object's +z with +y up and
// +x to the right of the picture. Without `targetWidth` it draws to the window (cameras in
// `depth` order); with a target it draws into a picture of that size, read back into
// `targetImage` every frame it is on (the live view of a race is such a camera).
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace tz {

// A left-handed perspective projection onto OpenGL's clip cube (glm's perspectiveLH_NO), with
// the project's own tangent (engine/core/PortableMath.h): the same matrix on every platform.
// `fovDegrees` is the vertical field of view.
Mat4 PerspectiveLH(float fovDegrees, float aspect, float nearClip, float farClip);

struct Picture;

class Camera : public Component {
  TZ_COMPONENT(Camera)
 public:
  float fov = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 400.0f;
  Vec4 clearColor{0.80f, 0.88f, 0.96f, 1.0f};
  int depth = 0;  // window cameras draw in increasing depth
  // A render target of this size in pixels (both > 0), instead of the window.
  int targetWidth = 0;
  int targetHeight = 0;
  bool drawSky = true;

  bool hasTarget() const { return targetWidth > 0 && targetHeight > 0; }
  // The last picture drawn into the target: RGBA rows from the top, pictureWidth x
  // pictureHeight, and a count that grows each time it is replaced.
  std::vector<uint8_t> targetPixels;
  int pictureWidth = 0, pictureHeight = 0;
  uint32_t targetVersion = 0;
  // Copies the last picture into `out`; false when none was drawn yet.
  bool ReadTarget(Picture& out) const;

  // View and projection for a picture of this aspect ratio (width / height). The view maps
  // the camera's +z to depth and its +x to the right of the picture.
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix(float aspect) const;
};

void RegisterCameraTypes();

}  // namespace tz

// The follow camera beside it.
#include "engine/render/CameraFollow.h"
