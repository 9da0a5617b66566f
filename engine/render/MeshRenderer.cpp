/*
 * Gives every MeshRenderer field a string name for reflection, and touches the render component
 * types from one function.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CurvedWorld.h"
#include "engine/render/RenderSettings.h"

namespace tz {

TZ_REFLECT(MeshRenderer) {
  // Names are plain strings, separate from the member pointers, so renaming a member does not
  // change its name here.
  t.Field("mesh", &MeshRenderer::mesh)
      .Field("size", &MeshRenderer::size)
      .Field("offset", &MeshRenderer::offset);
  t.Field("color", &MeshRenderer::color).Field("material", &MeshRenderer::material);
  t.Field("texture", &MeshRenderer::texture).Field("castShadow", &MeshRenderer::castShadow);
  t.Field("visible", &MeshRenderer::visible).Field("uvMapping", &MeshRenderer::uvMapping);
  t.Field("uvTile", &MeshRenderer::uvTile);
}

void RegisterRenderTypes() {
  MeshRenderer::StaticType();
  // ParticleSystem is visible here because MeshRenderer.h includes its header at the end.
  ParticleSystem::StaticType();
  WorldLook::StaticType();
  CurvedWorld::StaticType();
  RegisterCameraTypes();
}

}  // namespace tz
