#include "game/screens/ObjectCalls.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics2d/Physics2D.h"

namespace tz {

void FireTrigger(GameObject* g, const std::string& trigger) {
  if (!g) return;
  if (auto* a = g->GetComponent<Animator>()) a->SetTrigger(trigger);
}

void ResetTrigger(GameObject* g, const std::string& trigger) {
  if (!g) return;
  if (auto* a = g->GetComponent<Animator>()) a->ResetTrigger(trigger);
}

bool SendToComponents(GameObject* target, const std::string& method, const Json& args) {
  if (!target) return false;
  bool any = false;
  for (size_t i = 0; i < target->components().size(); ++i) {
    Component* c = target->components()[i].get();
    if (c->destroyed()) continue;
    if (const MethodInfo* m = c->type()->FindMethod(method)) {
      m->call(*c, args);
      any = true;
    }
  }
  if (!any) Log().debug("'{}' has no operation {}", target->name(), method);
  return any;
}

void PushDownInColumn(GameObject* g) {
  if (!g) return;
  if (auto* rb = g->GetComponent<RigidBody2D>()) rb->AddForce({1.0f, -7000.0f});
}

}  // namespace tz
