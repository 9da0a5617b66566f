/*
 * Flies one coin to a target, then puts it back under its old parent, switched off. Awake detaches
 * the coin, SetTarget names the goal, and FixedUpdate steps closer until the coin is within
 * radiusEnd and is counted. Arrival and a lost target both end in DestroyMe, but only arrival adds
 * to the coin count.
 */
#include "game/runner/MoveToMagnet.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/PortableMath.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Widgets.h"
#include "game/core/Counts.h"
#include "game/core/Modules.h"
#include "game/track/HighItemsController.h"
#include "game/track/ItemInformation.h"

namespace tz {

TZ_REFLECT(MoveToMagnet) {
  t.ListInstances();  // dumps and script calls find it without a tree walk
  t.Field("myMagnet", &MoveToMagnet::myMagnet)
      .Field("speedMove", &MoveToMagnet::speedMove)
      .Field("radiusEnd", &MoveToMagnet::radiusEnd)
      .Field("oldParent", &MoveToMagnet::oldParent)
      .Method("DestroyMe", &MoveToMagnet::DestroyMe);
}

void MoveToMagnet::Awake() {
  // From now on the coin flies on its own: off its segment and out of the hero's pickup.
  GameObject* coin = gameObject();
  // Read before the detach below, which would leave no parent to return to.
  oldParent = coin->parent();
  coin->SetParent(nullptr, true);
  if (auto* col = coin->GetComponent<Collider>()) col->setEnabled(false);
}

void MoveToMagnet::SetTarget(GameObject* target) {
  myMagnet = target;
  hasTargetLife_ = false;
  if (target && !target->components().empty()) {
    targetLife_ = target->components().front()->lifeToken();
    hasTargetLife_ = true;
  }
}

// The token is tested before the object is touched, since a raw pointer cannot tell that its
// object has been freed. A target without components has no token and relies on destroyed() alone.
bool MoveToMagnet::TargetGone() const {
  if (!myMagnet) return true;
  if (hasTargetLife_ && targetLife_.expired()) return true;
  return myMagnet->destroyed();
}

void MoveToMagnet::FixedUpdate() {
  if (ended_) return;
  if (TargetGone() || Modules::statusGame == StatusGame::over) {
    DestroyMe();
    return;
  }
  Transform& t = transform();
  Vec3 to = myMagnet->transform().position();
  Vec3 p = t.position();
  Vec3 d = to - p;
  float dist = glm::length(d);
  // With both values at 0.1 and a still target, a coin 0.25 away moves to 0.15, then 0.05, and is
  // counted on the third step.
  if (dist > radiusEnd) {
    Vec3 dir = d / dist;
    float yaw = glm::degrees(PortableAtan2(dir.x, dir.z));
    // Rounding can push dir.y just past 1, where the arcsine is undefined.
    float pitch = glm::degrees(-PortableAsin(std::clamp(dir.y, -1.0f, 1.0f)));
    t.setEulerAngles({pitch, yaw, 0.0f});
    // A fixed step, but never past the target (a long step would swing around it forever).
    t.setPosition(p + t.TransformDirection({0.0f, 0.0f, 1.0f}) * std::min(speedMove, dist));
    return;
  }
  if (GameObject* pool = Modules::poolOthers) {
    if (auto* high = pool->GetComponent<HighItemsController>()) high->PlayEffectEatCoins(p);
  }
  Modules::coinPlayer = AddCount(Modules::coinPlayer, 1);
  if (Modules::textCoinPlay) Modules::textCoinPlay->text = std::to_string(Modules::coinPlayer);
  DestroyMe();
}

void MoveToMagnet::DestroyMe() {
  // The flag makes a repeated call, such as one from a script, do nothing.
  if (ended_) return;
  ended_ = true;
  GameObject* coin = gameObject();
  GameObject* parent = oldParent && !oldParent->destroyed() ? oldParent : nullptr;
  coin->SetParent(parent, true);
  world().DestroyComponent(this);
  if (auto* col = coin->GetComponent<Collider>()) col->setEnabled(true);
  if (auto* info = coin->GetComponent<ItemInformation>()) info->ResetItem();
  coin->SetActive(false);
}

}  // namespace tz
