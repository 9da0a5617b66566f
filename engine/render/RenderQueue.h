// What one camera would draw, gathered from the world on the CPU: instanced batches of
// MeshRenderers (one per mesh, material and texture), blob shadows, particle billboards and
// the sky. The GL renderer submits it; the null renderer only counts it, so a headless run
// reports the same draw calls a window would make.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"

namespace tz {

class World;
class Camera;
struct UiDrawList;

enum class MaterialKind { Lit = 0, Unlit = 1, Emissive = 2, Transparent = 3, Backdrop = 4 };
// "lit", "unlit", "emissive", "transparent", "backdrop"; anything else is lit.
MaterialKind MaterialFromName(const std::string& name);
// Transparent and backdrop batches are blended and drawn after the opaque ones (a backdrop
// object without see-through colour is drawn with the opaque ones, before the sky).
inline bool IsBlended(MaterialKind m) {
  return m == MaterialKind::Transparent || m == MaterialKind::Backdrop;
}

// MeshRenderer::uvMapping as the shader's number: 0 mesh, 1 box, 2 facade.
float UvMappingCode(const std::string& name);

struct DrawInstance {
  Mat4 model;
  Vec4 color;
  Vec4 uv{0.0f};  // texture tiling: units per repeat across and up, the mapping code, unused
};

struct DrawBatch {
  std::string mesh;
  const MeshData* meshData = nullptr;
  MaterialKind material = MaterialKind::Lit;
  std::string texture;        // empty: none
  int uvMapping = 0;          // how the texture lies: UvMappingCode (0 without a texture)
  bool billboard = false;     // particles: drawn two-sided, blended
  float sortDistance = 0.0f;  // transparent batches draw farthest first
  std::vector<DrawInstance> instances;
};

// Where a picture is seen from: a Camera, or the fallback view behind and above the start.
struct ViewParams {
  Vec3 position{0.0f, 7.0f, -11.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fov = 60.0f, nearClip = 0.3f, farClip = 400.0f;
  Vec4 clearColor = FogSettings{}.color;
  bool drawSky = true;
  // Rows of the picture drawn: round shapes far away are drawn with fewer sides
  // (MeshForScreenSize). The null renderer counts on a 480 x 800 screen.
  float pixelHeight = 800.0f;
  float aspect = 0.6f;  // the picture's width over its height
  Mat4 view{1.0f}, projection{1.0f}, viewProjection{1.0f};
  Vec3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};

  static ViewParams Fallback(float aspect);
  // A world without Camera components is seen from its object named "MainCamera" (if any)
  // with a camera's default settings, else from the fallback view.
  static ViewParams Default(World& world, float aspect);
  static ViewParams Of(const Camera& camera, float aspect);
};

struct FrameScene {
  bool sky = false;
  std::vector<DrawBatch> opaque;       // lit, unlit, emissive and whole backdrop objects
  std::vector<DrawBatch> transparent;  // shadows, see-through objects and particles, far first
  std::vector<size_t> opaqueOrder;     // SortNearFirst: the opaque batches to draw, in order
  int instanceCount = 0;
  int triangleCount = 0;
  // The draw calls submitting this scene takes (sky, each batch), without the UI.
  int DrawCalls() const;
};

// The shift the curved world gives a point `ahead` units in front of the camera (along z).
Vec3 BendOffset(const BendSettings& bend, float ahead);

// Gathers every visible MeshRenderer, blob shadow and live particle of `world` seen from
// `view`. Objects wholly behind the camera or past its far plane are left out, and so are
// MeshRenderers with no opacity (alpha below 0.004: nothing of them would show). The batches'
// storage is kept from one frame to the next.
class SceneGatherer {
 public:
  void Gather(World& world, const ViewParams& view, FrameScene& out);

 private:
  DrawBatch& BatchFor(FrameScene& out, const std::string& mesh, MaterialKind m,
                      const std::string& texture, int uvMapping, bool billboard, bool blended);
  std::unordered_map<std::string, size_t> opaqueIndex_, transparentIndex_;
};

// The opaque batches in the order that lets the depth test spare the most shading: each
// batch's instances nearest first, and `opaqueOrder` the batches by their nearest instance
// (the see-through ones keep their far-to-near order).
void SortNearFirst(FrameScene& scene, const ViewParams& view);

// The windows's cameras in drawing order, and the cameras with a render target.
void FindCameras(World& world, std::vector<Camera*>& screen, std::vector<Camera*>& targets);

// Draw calls of a UI list: one per batch that has vertices.
int UiDrawCalls(const UiDrawList* ui);

}  // namespace tz
