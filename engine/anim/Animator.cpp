#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace tz {

TZ_REFLECT(Animator) {
  t.Field("controllerName", &Animator::controllerName)
      .Field("controller", &Animator::controller)
      .Field("unscaledTime", &Animator::unscaledTime)
      .Field("speed", &Animator::speed);
  t.Method("SetTrigger", &Animator::SetTrigger)
      .Method("ResetTrigger", &Animator::ResetTrigger)
      .Method("Play", &Animator::Play);
}

void RegisterAnimatorTypes() { Animator::StaticType(); }

namespace {

std::map<std::string, Json>& Controllers() {
  static std::map<std::string, Json> all = [] {
    std::map<std::string, Json> m;
    // A dialog or panel: hidden (small, clear, letting presses through), popping open on
    // TriOpen, closing on TriClose.
    m["Panel"] = Json::parse(R"({
      "default": "Hidden",
      "states": [
        {"name": "Hidden", "length": 0, "curves": {"scale": [[0, 0.6]],
          "CanvasGroup.alpha": [[0, 0]], "CanvasGroup.blocksRaycasts": [[0, 0]]}},
        {"name": "Open", "length": 0.25, "next": "Shown", "ease": "out",
          "curves": {"scale": [[0, 0.6], [0.25, 1]], "CanvasGroup.alpha": [[0, 0], [0.25, 1]],
                     "CanvasGroup.blocksRaycasts": [[0, 1]]}},
        {"name": "Shown", "length": 0, "curves": {"scale": [[0, 1]],
          "CanvasGroup.alpha": [[0, 1]], "CanvasGroup.blocksRaycasts": [[0, 1]]}},
        {"name": "Close", "length": 0.2, "next": "Hidden",
          "curves": {"scale": [[0, 1], [0.2, 0.6]], "CanvasGroup.alpha": [[0, 1], [0.2, 0]],
                     "CanvasGroup.blocksRaycasts": [[0, 0]]}}
      ],
      "transitions": [
        {"from": "Any", "trigger": "TriOpen", "to": "Open"},
        {"from": "Any", "trigger": "TriClose", "to": "Close"}
      ]})");
    // A fade with no movement (banners, full-screen covers).
    m["Fade"] = Json::parse(R"({
      "default": "Hidden",
      "states": [
        {"name": "Hidden", "length": 0, "curves": {"CanvasGroup.alpha": [[0, 0]],
          "CanvasGroup.blocksRaycasts": [[0, 0]]}},
        {"name": "Open", "length": 0.3, "next": "Shown", "curves": {"CanvasGroup.alpha": [[0, 0], [0.3, 1]],
          "CanvasGroup.blocksRaycasts": [[0, 1]]}},
        {"name": "Shown", "length": 0, "curves": {"CanvasGroup.alpha": [[0, 1]],
          "CanvasGroup.blocksRaycasts": [[0, 1]]}},
        {"name": "Close", "length": 0.3, "next": "Hidden", "curves": {"CanvasGroup.alpha": [[0, 1], [0.3, 0]],
          "CanvasGroup.blocksRaycasts": [[0, 0]]}}
      ],
      "transitions": [
        {"from": "Any", "trigger": "TriOpen", "to": "Open"},
        {"from": "Any", "trigger": "TriClose", "to": "Close"}
      ]})");
    return m;
  }();
  return all;
}

float Sample(const std::vector<std::pair<float, float>>& keys, float t) {
  if (keys.empty()) return 0;
  if (t <= keys.front().first) return keys.front().second;
  for (size_t i = 1; i < keys.size(); ++i)
    if (t <= keys[i].first) {
      float span = keys[i].first - keys[i - 1].first;
      float u = span > 0 ? (t - keys[i - 1].first) / span : 1.0f;
      return keys[i - 1].second + (keys[i].second - keys[i - 1].second) * u;
    }
  return keys.back().second;
}

}  // namespace

void Animator::RegisterController(const std::string& name, Json c) { Controllers()[name] = std::move(c); }

const Json* Animator::FindController(const std::string& name) {
  auto it = Controllers().find(name);
  return it == Controllers().end() ? nullptr : &it->second;
}

int Animator::Find(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

void Animator::Load() {
  if (loaded_) return;
  const Json* src = nullptr;
  if (controller.is_object() && controller.contains("states")) src = &controller;
  else if (!controllerName.empty()) src = FindController(controllerName);
  // Fields may still be filled in after the component wakes: look again on first use.
  if (!src) {
    if (!controllerName.empty() && !reported_) {
      reported_ = true;
      Log().error("Animator on '{}': no controller named '{}'", gameObject()->name(), controllerName);
    }
    return;
  }
  loaded_ = true;
  auto num = [](const Json& j, const char* k, float d) {
    return j.contains(k) && j[k].is_number() ? j[k].get<float>() : d;
  };
  auto str = [](const Json& j, const char* k) {
    return j.contains(k) && j[k].is_string() ? j[k].get<std::string>() : std::string();
  };
  if (src->contains("states") && (*src)["states"].is_array())
    for (const Json& s : (*src)["states"]) {
      if (!s.is_object()) continue;
      State st;
      st.name = str(s, "name");
      st.length = std::max(0.0f, num(s, "length", 0));
      st.loop = s.value("loop", false);
      st.next = str(s, "next");
      std::string ease = str(s, "ease");
      st.ease = ease == "out" ? 1 : ease == "inout" ? 2 : 0;
      if (s.contains("curves") && s["curves"].is_object())
        for (auto& [prop, keys] : s["curves"].items()) {
          Curve c;
          c.property = prop;
          if (keys.is_array())
            for (const Json& k : keys)
              if (k.is_array() && k.size() == 2 && k[0].is_number() && k[1].is_number())
                c.keys.emplace_back(k[0].get<float>(), k[1].get<float>());
          std::sort(c.keys.begin(), c.keys.end(),
                    [](auto& a, auto& b) { return a.first < b.first; });
          if (!c.keys.empty()) st.curves.push_back(std::move(c));
        }
      if (s.contains("events") && s["events"].is_array())
        for (const Json& e : s["events"])
          if (e.is_object())
            st.events.push_back({num(e, "time", 0), str(e, "call"),
                                 e.contains("args") ? e["args"] : Json::array()});
      states_.push_back(std::move(st));
    }
  if (src->contains("transitions") && (*src)["transitions"].is_array())
    for (const Json& t : (*src)["transitions"])
      if (t.is_object()) transitions_.push_back({str(t, "from"), str(t, "trigger"), str(t, "to")});
  default_ = Find(str(*src, "default"));
  if (default_ < 0 && !states_.empty()) default_ = 0;
}

void Animator::Awake() { Load(); }

void Animator::OnEnable() {
  Load();
  // Shown again: back to the first state, posed at once so nothing flashes for a frame.
  if (default_ >= 0) Enter(default_);
}

void Animator::Update() {
  const Clock& c = world().clock();
  Advance(unscaledTime ? c.unscaledDeltaTime() : c.deltaTime());
}

void Animator::SetTrigger(std::string_view name) { triggers_.insert(std::string(name)); }
void Animator::ResetTrigger(std::string_view name) { triggers_.erase(std::string(name)); }

bool Animator::Play(std::string_view state) {
  Load();
  int i = Find(state);
  if (i < 0) return false;
  Enter(i);
  return true;
}

bool Animator::HasState(std::string_view state) const { return Find(state) >= 0; }

bool Animator::IsInState(std::string_view state) const {
  return current_ >= 0 && states_[current_].name == state;
}

const std::string& Animator::currentState() const {
  static const std::string none;
  return current_ >= 0 ? states_[current_].name : none;
}

float Animator::normalizedTime() const {
  if (current_ < 0) return 0;
  float len = states_[current_].length;
  return len > 0 ? time_ / len : 1.0f;
}

void Animator::Enter(int state) {
  if (!haveRest_) {
    Transform& t = gameObject()->transform();
    restPosition_ = t.localPosition();
    restScale_ = t.localScale();
    restEuler_ = t.localEulerAngles();
    haveRest_ = true;
  }
  current_ = state;
  time_ = 0;
  Apply();
  // Events at time 0 fire on entry.
  for (const Event& e : states_[state].events)
    if (e.time <= 0 && !e.call.empty()) {
      size_t dot = e.call.find('.');
      Component* c = dot == std::string::npos ? nullptr : gameObject()->GetComponentByName(e.call.substr(0, dot));
      const MethodInfo* m = c ? c->type()->FindMethod(e.call.substr(dot + 1)) : nullptr;
      if (m) m->call(*c, e.args);
    }
}

void Animator::Advance(float dt) {
  Load();
  if (states_.empty()) return;
  if (current_ < 0) Enter(default_ >= 0 ? default_ : 0);
  // Triggered transitions first: the first one whose trigger is set and that leaves the
  // current state (or any state) wins and uses its trigger.
  for (const Transition& t : transitions_) {
    if (!triggers_.count(t.trigger)) continue;
    if (t.from != "Any" && t.from != states_[current_].name) continue;
    int to = Find(t.to);
    triggers_.erase(t.trigger);
    if (to >= 0 && to != current_) {
      Enter(to);
      break;
    }
  }
  float step = dt * speed;
  if (step <= 0) return;
  // Timed moves: a state runs out and moves to `next`, perhaps through several short ones.
  for (int guard = 0; guard < 16; ++guard) {
    State& s = states_[current_];
    float before = time_;
    time_ += step;
    for (const Event& e : s.events)
      if (e.time > before && e.time <= time_ && !e.call.empty()) {
        size_t dot = e.call.find('.');
        Component* c = dot == std::string::npos ? nullptr : gameObject()->GetComponentByName(e.call.substr(0, dot));
        const MethodInfo* m = c ? c->type()->FindMethod(e.call.substr(dot + 1)) : nullptr;
        if (m) m->call(*c, e.args);
        else Log().error("Animator on '{}': no {}", gameObject()->name(), e.call);
        if (destroyed() || current_ < 0 || &states_[current_] != &s) return;
      }
    if (time_ < s.length || (s.next.empty() && !s.loop)) {
      if (time_ > s.length && !s.loop) time_ = s.length;
      break;
    }
    if (s.loop && s.next.empty()) {
      time_ = s.length > 0 ? std::fmod(time_, s.length) : 0;
      break;
    }
    int next = Find(s.next);
    if (next < 0) break;
    step = time_ - s.length;
    Enter(next);
    if (step <= 0) break;
  }
  Apply();
}

void Animator::Apply() {
  if (current_ < 0) return;
  const State& s = states_[current_];
  float t = time_;
  if (s.length > 0 && s.ease != 0) {
    float u = std::clamp(time_ / s.length, 0.0f, 1.0f);
    u = s.ease == 1 ? 1 - (1 - u) * (1 - u) : u * u * (3 - 2 * u);
    t = u * s.length;
  }
  for (const Curve& c : s.curves) SetProperty(c.property, Sample(c.keys, t));
}

void Animator::SetProperty(const std::string& p, float v) {
  Transform& tr = gameObject()->transform();
  if (p == "x" || p == "y" || p == "z") {
    Vec3 pos = tr.localPosition();
    int a = p == "x" ? 0 : p == "y" ? 1 : 2;
    pos[a] = restPosition_[a] + v;
    tr.setLocalPosition(pos);
  } else if (p == "scale") {
    tr.setLocalScale(restScale_ * v);
  } else if (p == "scaleX" || p == "scaleY") {
    Vec3 sc = tr.localScale();
    int a = p == "scaleX" ? 0 : 1;
    sc[a] = restScale_[a] * v;
    tr.setLocalScale(sc);
  } else if (p == "rotation") {
    tr.setLocalEulerAngles({restEuler_.x, restEuler_.y, restEuler_.z + v});
  } else {
    size_t dot = p.find('.');
    if (dot == std::string::npos) return;
    std::string type = p.substr(0, dot);
    Component* c = gameObject()->GetComponentByName(type);
    // A fade names a component the object may not carry yet: it gets one.
    if (!c) c = gameObject()->AddComponentByName(type);
    const FieldInfo* f = c ? c->type()->FindField(p.substr(dot + 1)) : nullptr;
    if (f && f->kind == FieldKind::Value) f->set(*c, Json(v));
  }
}

}  // namespace tz
