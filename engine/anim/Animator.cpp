#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace tz {

TZ_REFLECT(Animator) {
  t.Field("states", &Animator::states)
      .Field("transitions", &Animator::transitions)
      .Field("entry", &Animator::entry)
      .Field("unscaledTime", &Animator::unscaledTime)
      .Method("SetTrigger", &Animator::SetTrigger)
      .Method("ResetTrigger", &Animator::ResetTrigger)
      .Method("Play", &Animator::Play);
}

namespace {
std::string Text(const Json& j, const char* key) {
  return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
}
const std::string kNone;
}  // namespace

void Animator::Load() {
  loaded_ = true;
  states_.clear();
  transitions_.clear();
  if (states.is_array())
    for (const Json& e : states) {
      if (!e.is_object() || Text(e, "name").empty()) {
        Log().warn("Animator: state entry without a name: {}", e.dump());
        continue;
      }
      State s;
      s.name = Text(e, "name");
      if (e.contains("length") && e["length"].is_number())
        s.length = std::max(0.0f, e["length"].get<float>());
      s.loop = e.value("loop", false);
      s.next = Text(e, "next");
      if (e.contains("events") && e["events"].is_array())
        for (const Json& ev : e["events"]) {
          if (!ev.is_object() || Text(ev, "method").empty()) continue;
          s.events.push_back({ev.value("time", 0.0f), Text(ev, "method")});
        }
      states_.push_back(std::move(s));
    }
  if (transitions.is_array())
    for (const Json& e : transitions) {
      if (!e.is_object()) continue;
      Transition t{Text(e, "trigger"), Text(e, "from"), Text(e, "to")};
      if (t.trigger.empty() || t.to.empty()) continue;
      if (t.from.empty()) t.from = "*";
      transitions_.push_back(std::move(t));
    }
  int start = entry.empty() ? (states_.empty() ? -1 : 0) : Find(entry);
  if (!entry.empty() && start < 0) Log().warn("Animator: no entry state '{}'", entry);
  current_ = -1;
  if (start >= 0) Enter(start);
}

void Animator::Awake() {
  if (!loaded_) Load();
}

int Animator::Find(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

void Animator::Enter(int state) {
  current_ = state;
  time_ = 0.0f;
  // Events at time 0 fire on entry.
  const State& s = states_[state];
  for (const Event& e : s.events)
    if (e.time <= 0.0f) SendEvent(e.method);
}

void Animator::SetTrigger(const std::string& name) {
  if (!IsTriggerSet(name)) triggers_.emplace_back(name);
}

void Animator::ResetTrigger(const std::string& name) {
  triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), name), triggers_.end());
}

bool Animator::IsTriggerSet(std::string_view name) const {
  return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

bool Animator::IsInState(std::string_view name) const {
  return current_ >= 0 && states_[current_].name == name;
}

const std::string& Animator::currentState() const {
  return current_ >= 0 ? states_[current_].name : kNone;
}

bool Animator::Play(const std::string& state) {
  if (!loaded_) Load();
  int i = Find(state);
  if (i < 0) return false;
  Enter(i);
  return true;
}

void Animator::Update() {
  const Clock& c = world().clock();
  Advance(unscaledTime ? c.unscaledDeltaTime() : c.deltaTime());
}

void Animator::FireEvents(const State& s, float from, float to) {
  for (const Event& e : s.events)
    if (e.time > from && e.time <= to) SendEvent(e.method);
}

// An event reaches every component of this object that has the method (none: ignored).
void Animator::SendEvent(const std::string& method) {
  GameObject* g = gameObject();
  if (!g) return;
  for (size_t i = 0; i < g->components().size(); ++i) {
    Component* c = g->components()[i].get();
    if (c->destroyed()) continue;
    if (const MethodInfo* m = c->type()->FindMethod(method)) m->call(*c, Json::array());
  }
}

void Animator::Advance(float dt) {
  if (!loaded_) Load();
  if (current_ < 0) return;
  // A set trigger waits until a transition from the current state takes it.
  for (const Transition& t : transitions_) {
    if (!IsTriggerSet(t.trigger)) continue;
    if (t.from != "*" && !IsInState(t.from)) continue;
    int to = Find(t.to);
    if (to < 0) continue;
    ResetTrigger(t.trigger);
    Enter(to);
    break;
  }
  if (dt <= 0.0f) return;
  // A state ends at most a few times per frame, so a zero-length chain cannot spin.
  for (int guard = 0; guard < 8 && current_ >= 0; ++guard) {
    const State& s = states_[current_];
    float before = time_;
    time_ += dt;
    FireEvents(s, before, std::min(time_, s.length));
    if (current_ < 0 || &states_[current_] != &s) return;  // an event changed the state
    if (time_ < s.length) return;
    float over = time_ - s.length;
    if (!s.next.empty()) {
      int n = Find(s.next);
      if (n < 0) {
        time_ = s.length;
        return;
      }
      Enter(n);
      dt = over;
    } else if (s.loop && s.length > 0.0f) {
      time_ = 0.0f;
      dt = over;
      for (const Event& e : s.events)
        if (e.time <= 0.0f) SendEvent(e.method);
    } else {
      time_ = s.length;
      return;
    }
    if (dt <= 0.0f) return;
  }
}

void RegisterAnimatorTypes() { Animator::StaticType(); }

}  // namespace tz
