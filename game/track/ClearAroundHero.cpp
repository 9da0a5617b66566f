/*
 * Switches off obstacles and pickups found by a sphere query, resetting their components first. An
 * object with both kinds of information goes through both branches.
 */
#include "game/track/ClearAroundHero.h"

#include "engine/physics/Physics.h"
#include "game/track/BarrierController.h"
#include "game/track/BarrierInformation.h"
#include "game/track/ItemInformation.h"

namespace tz {

int ClearAroundHero::Clear(World& world, Vec3 center, float range) {
  if (range <= 0.0f) return 0;
  int cleared = 0;
  std::vector<Collider*> found = PhysicsWorld::Of(world).OverlapSphere(center, range);
  // Switching an obstacle off takes its other colliders out of the world, so each entry is
  // checked for life before use.
  std::vector<std::weak_ptr<void>> lives;
  // Tokens are taken for all hits before anything is switched off; the raw pointers alone can't
  // show which colliders have gone.
  lives.reserve(found.size());
  for (Collider* c : found) lives.push_back(c->lifeToken());
  for (size_t i = 0; i < found.size(); ++i) {
    if (lives[i].expired()) continue;
    GameObject* obj = found[i]->gameObject();
    if (auto* info = obj->GetComponent<BarrierInformation>()) {
      GameObject* parent = info->parentBarrier;
      // The active check counts an obstacle with several colliders once.
      if (parent && !info->neverDestroy && parent->activeSelf()) {
        // Clears startNow, so the barrier stays idle until its next CallStart.
        if (auto* barrier = parent->GetComponent<BarrierController>()) barrier->ResetBarrier();
        parent->SetActive(false);
        ++cleared;
      }
    }
    if (auto* item = obj->GetComponent<ItemInformation>()) {
      TypeItems t = item->typeItem;
      // Gate and tunnel markers are left in place, active or not.
      if (t != TypeItems::nextGate && t != TypeItems::startTunner && t != TypeItems::endTunner &&
          obj->activeSelf()) {
        item->ResetItem();
        obj->SetActive(false);
        ++cleared;
      }
    }
  }
  return cleared;
}

}  // namespace tz
