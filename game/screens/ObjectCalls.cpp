/*
 * Null-tolerant helpers that look up the component they need at call time and do nothing, or
 * return null, when it is absent.
 */
#include "game/screens/ObjectCalls.h"

#include "engine/anim/Animator.h"
#include "engine/physics2d/Physics2D.h"
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"

namespace tz {

void FireTrigger(GameObject* g, const std::string& trigger) {
  if (!g) return;
  if (auto* a = g->GetComponent<Animator>()) a->SetTrigger(trigger);
}

void ResetTrigger(GameObject* g, const std::string& trigger) {
  if (!g) return;
  if (auto* a = g->GetComponent<Animator>()) a->ResetTrigger(trigger);
}

HeroController* RunningHero() {
  GameObject* hero = Modules::mainCharacter;
  return hero ? hero->GetComponent<HeroController>() : nullptr;
}

void PushDownInColumn(GameObject* g) {
  if (!g) return;
  // The sideways 1 is tiny beside the 7000 downwards, so the push is practically vertical.
  if (auto* rb = g->GetComponent<RigidBody2D>()) rb->AddForce({1.0f, -7000.0f});
}

}  // namespace tz
