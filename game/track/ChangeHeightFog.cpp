/*
 * Scales the fog distances and the backdrop's tint by the hero's height as a share of maxHeight.
 * FixedUpdate works only in the flyScene state; ResetValue writes the ground values in any state.
 */
#include "game/track/ChangeHeightFog.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/core/Modules.h"

namespace tz {

TZ_REFLECT(ChangeHeightFog) {
  t.Field("maxHeight", &ChangeHeightFog::maxHeight).Field("fogOrigin", &ChangeHeightFog::fogOrigin);
  t.Field("fogMinValue", &ChangeHeightFog::fogMinValue)
      .Field("matBGFakeCity", &ChangeHeightFog::matBGFakeCity);
  t.Field("colorOrigin", &ChangeHeightFog::colorOrigin);
  t.Method("ResetValue", &ChangeHeightFog::ResetValue);
}

void ChangeHeightFog::SetBackdrop(Vec4 color) {
  if (!matBGFakeCity) return;
  // Own colours are read once per backdrop. Reading them each step would multiply an already faded
  // colour again and darken it steadily.
  if (backdropOf_ != matBGFakeCity) {
    backdrop_.clear();
    std::vector<MeshRenderer*> found;
    matBGFakeCity->GetComponentsInChildren(found, true);
    for (MeshRenderer* m : found) backdrop_.push_back({m, m->color});
    backdropOf_ = matBGFakeCity;
  }
  for (auto& [m, own] : backdrop_) m->color = own * color;
}

void ChangeHeightFog::FixedUpdate() {
  if (!Modules::mainCharacter || Modules::statusGame != StatusGame::flyScene) return;
  // At height 25 of 50 the share is 0.5: fog 70 to 130 becomes 35 to 65 and the alpha 0.5. The
  // lower bound on maxHeight prevents a division by zero.
  float h = Modules::mainCharacter->transform().position().y / std::max(maxHeight, 1e-3f);
  FogSettings& fog = RenderSettings::Of(world()).fog;
  fog.start = std::max(fogOrigin.x * (1.0f - h), fogMinValue.x);
  fog.end = std::max(fogOrigin.y * (1.0f - h), fogMinValue.y);
  Vec4 c = colorOrigin;
  c.w = std::max(1.0f - h, 0.0f);
  SetBackdrop(c);
}

void ChangeHeightFog::ResetValue() {
  FogSettings& fog = RenderSettings::Of(world()).fog;
  fog.start = fogOrigin.x;
  fog.end = fogOrigin.y;
  SetBackdrop(colorOrigin);
}

}  // namespace tz
