#include "game/runner/MagnetController.h"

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

TZ_REFLECT(MagnetController) {
  t.Field("radiusMagnet", &MagnetController::radiusMagnet)
      .Field("speedMove", &MagnetController::speedMove)
      .Field("radiusEnd", &MagnetController::radiusEnd)
      .Field("typeMagnet", &MagnetController::typeMagnet)
      .Field("oldTime", &MagnetController::oldTime)
      .Method("SearchCoins", &MagnetController::SearchCoins);
}

TZ_REFLECT(MoveToMagnet) {
  t.ListInstances();  // dumps and script calls find it without a tree walk
  t.Field("myMagnet", &MoveToMagnet::myMagnet)
      .Field("speedMove", &MoveToMagnet::speedMove)
      .Field("radiusEnd", &MoveToMagnet::radiusEnd)
      .Field("oldParent", &MoveToMagnet::oldParent)
      .Method("DestroyMe", &MoveToMagnet::DestroyMe);
}

// ---- the attractor ------------------------------------------------------------------

void MagnetController::FixedUpdate() {
  float now = world().clock().time();
  if (now - oldTime < 0.1f) return;
  oldTime = now;
  SearchCoins();
}

void MagnetController::SearchCoins() {
  // The hoverboard gives way to the magnet and the sneakers, the sneakers to the magnet.
  if (typeMagnet == TypeMagnet::hoverboard && (Modules::useMagnet || Modules::usePower)) return;
  if (typeMagnet == TypeMagnet::sneaker && Modules::useMagnet) return;
  GameObject* hero = Modules::mainCharacter;
  if (typeMagnet != TypeMagnet::magnet && !hero) return;
  Vec3 centre = transform().position();
  for (Collider* c : PhysicsWorld::Of(world()).OverlapSphere(centre, radiusMagnet)) {
    GameObject* coin = c->gameObject();
    auto* info = coin->GetComponent<ItemInformation>();
    if (!info || info->typeItem != TypeItems::coin || coin->GetComponent<MoveToMagnet>()) continue;
    // A coin counts once its model (the first child) has been revealed.
    if (coin->children().empty() || !coin->children()[0]->activeSelf()) continue;
    if (typeMagnet == TypeMagnet::magnet) {
      SetupCoins(coin, gameObject());
      continue;
    }
    Vec3 h = hero->transform().position();
    Vec3 p = coin->transform().position();
    if (std::fabs(h.x - p.x) <= 0.5f && h.y > p.y && h.z > p.z) SetupCoins(coin, hero);
  }
}

void MagnetController::SetupCoins(GameObject* coinSet, GameObject* objectFollow) {
  if (!coinSet || coinSet->GetComponent<MoveToMagnet>()) return;
  auto* m = coinSet->AddComponent<MoveToMagnet>();
  m->speedMove = speedMove;
  m->radiusEnd = radiusEnd;
  m->SetTarget(objectFollow);
}

// ---- the follower -------------------------------------------------------------------

void MoveToMagnet::Awake() {
  // From now on the coin flies on its own: off its segment and out of the hero's pickup.
  GameObject* coin = gameObject();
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
  if (dist > radiusEnd) {
    Vec3 dir = d / dist;
    float yaw = glm::degrees(PortableAtan2(dir.x, dir.z));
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
