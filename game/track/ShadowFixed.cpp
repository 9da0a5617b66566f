#include "game/track/ShadowFixed.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/core/Modules.h"

namespace tz {

TZ_REFLECT(ShadowFixed) {
  t.Field("fakeShadow", &ShadowFixed::fakeShadow).Field("pointRaycast", &ShadowFixed::pointRaycast);
  t.Field("colliderAllow", &ShadowFixed::colliderAllow);
  t.Method("RemoveShadow", &ShadowFixed::RemoveShadow);
  t.Method("SetActiveShadow", &ShadowFixed::SetActiveShadow);
}

GameObject* ShadowFixed::Shadow() {
  if (shadowShow && (shadowLife_.expired() || shadowShow->destroyed())) shadowShow = nullptr;
  return shadowShow;
}

void ShadowFixed::RemoveShadow() {
  if (GameObject* s = Shadow()) world().Destroy(s);
  shadowShow = nullptr;
}

void ShadowFixed::SetActiveShadow(bool value) {
  if (GameObject* s = Shadow()) s->SetActive(value);
}

void ShadowFixed::Update() {
  GameObject* main = Modules::containMainGame;
  GameObject* high = Modules::containHighScore;
  bool highShows = high && high->activeInHierarchy();
  bool pages = main || high;
  if (pages && !highShows && !(main && main->activeInHierarchy())) return;
  GameObject* shadow = Shadow();
  // During the bonus effect, and in the reduced look, there is no shadow. The copy may not
  // exist yet, so it is checked like in every other step.
  if (Modules::statusGame == StatusGame::bonusEffect || Modules::reducedEffect >= 2) {
    if (shadow) shadow->SetActive(false);
    return;
  }
  Vec3 from = pointRaycast ? pointRaycast->transform().position() : transform().position();
  uint32_t mask = 0;
  for (const std::string& n : colliderAllow)
    if (int l = world().FindLayer(n); l >= 0) mask |= 1u << l;
  bool ground = PhysicsWorld::Of(world()).Raycast(from, Vec3(0, -1, 0), hit, 50.0f, mask);
  if (!ground) {
    if (shadow) shadow->SetActive(false);
    return;
  }
  if (!shadow) {
    if (!fakeShadow || fakeShadow->components().empty()) return;
    GameObject* parent = highShows ? high : main;
    shadow = world().Clone(fakeShadow, parent);
    shadow->SetActive(true);
    shadowShow = shadow;
    // The copy's life is its first component's: a copy someone else destroyed is forgotten.
    shadowLife_ = shadow->components().empty() ? std::weak_ptr<void>()
                                               : shadow->components().front()->lifeToken();
  } else if (!shadow->activeSelf()) {
    shadow->SetActive(true);
    return;
  }
  shadow->transform().setPosition(hit.point + Vec3(0, 0.1f, 0));
}

}  // namespace tz
