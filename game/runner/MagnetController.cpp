/*
 * Searches the space around a power-up at intervals and hands the coins it picks to MoveToMagnet.
 * FixedUpdate paces SearchCoins, which filters the overlapped colliders, and SetupCoins attaches
 * the follower with this component's speed and end radius. From then on the follower moves and
 * counts the coin by itself.
 */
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
#include "game/runner/MoveToMagnet.h"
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

void MagnetController::FixedUpdate() {
  float now = world().clock().time();
  // The interval restarts from now, so whole steps are waited out: with steps of 0.04 s a search
  // runs after 0.12 s.
  if (now - oldTime < 0.1f) return;
  oldTime = now;
  SearchCoins();
}

void MagnetController::SearchCoins() {
  // The hoverboard gives way to the magnet and the sneakers, the sneakers to the magnet.
  if (typeMagnet == TypeMagnet::hoverboard && (Modules::useMagnet || Modules::usePower)) return;
  if (typeMagnet == TypeMagnet::sneaker && Modules::useMagnet) return;
  GameObject* hero = Modules::mainCharacter;
  // The magnet pulls towards itself; the other two need the hero, both as target and for the
  // position test.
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
    // The coin must be within 0.5 in x, lower, and at a smaller z: a hero at (0.2, 1.5, 10) takes
    // a coin at (0, 0.5, 9.8) but not one at z 10.3.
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

}  // namespace tz
