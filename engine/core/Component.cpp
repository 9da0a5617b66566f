/*
 * Routes a component's calls through its owner to the world, which keeps the timed calls and runs
 * activation. Apart from setEnabled, these methods dereference the owner, so the component must be
 * attached first.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace tz {

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Before attachment only the flag is stored; GameObject::AddComponent runs activation later.
  if (owner_) owner_->world().RunActivation(owner_);
}

void Component::Invoke(std::string_view method, float delay) {
  world().ScheduleInvoke(this, method, delay, -1.0f);
}
void Component::InvokeRepeating(std::string_view method, float delay, float rate) {
  world().ScheduleInvoke(this, method, delay, rate);
}
void Component::CancelInvoke() { world().CancelInvokes(this); }
void Component::CancelInvoke(std::string_view method) {
  if (!method.empty()) world().CancelInvokes(this, method);
}
bool Component::IsInvoking(std::string_view method) const {
  return world().HasInvoke(this, method);
}

}  // namespace tz
