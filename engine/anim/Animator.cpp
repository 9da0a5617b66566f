/*
 * Runs a state machine that animates properties of its own object with curves. Load turns the
 * authored JSON, or a registered controller, into states and transitions. Each Advance then takes
 * at most one triggered transition, moves the time through states that end, and applies the curves
 * of the state it arrives at. Enter makes a state current, poses it at once and sends its events
 * for time 0. Events call component methods by name, and such a method may change the state while
 * a step is still running, which AdvanceStates checks for.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace tz {

TZ_REFLECT(Animator) {
  t.Field("states", &Animator::states)
      .Field("transitions", &Animator::transitions)
      .Field("entry", &Animator::entry)
      .Field("unscaledTime", &Animator::unscaledTime)
      .Field("controllerName", &Animator::controllerName)
      .Method("SetTrigger", &Animator::SetTrigger)
      .Method("ResetTrigger", &Animator::ResetTrigger)
      .Method("Play", &Animator::Play);
}

namespace {
// A missing key and a value of another type both give an empty string, so callers test for empty
// alone.
std::string Text(const Json& j, const char* key) {
  return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
}
// currentState returns a reference, so it needs an empty string that outlives the call.
const std::string kNone;

// The map is built on first use, so it is ready for whichever caller comes first, a registration
// as much as a lookup.
std::map<std::string, Json>& Controllers() {
  static std::map<std::string, Json> all = [] {
    std::map<std::string, Json> m;
    // A dialog or panel: hidden (small, clear, letting presses through), popping open on
    // TriOpen, closing on TriClose.
    m["Panel"] = Json::parse(R"({
      "entry": "Hidden",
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
        {"from": "*", "trigger": "TriOpen", "to": "Open"},
        {"from": "*", "trigger": "TriClose", "to": "Close"}
      ]})");
    // A fade with no movement (banners, full-screen covers).
    m["Fade"] = Json::parse(R"({
      "entry": "Hidden",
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
        {"from": "*", "trigger": "TriOpen", "to": "Open"},
        {"from": "*", "trigger": "TriClose", "to": "Close"}
      ]})");
    return m;
  }();
  return all;
}

// The keys must be sorted by time; the end values hold outside them. With keys (0, 0.6) and (0.25,
// 1), t = 0.125 gives u = 0.5 and the value 0.8.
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

void Animator::RegisterController(const std::string& name, Json c) {
  // Replaces a controller of the same name, the built-in ones included. Animators that already
  // loaded it keep the states they parsed.
  Controllers()[name] = std::move(c);
}

const Json* Animator::FindController(const std::string& name) {
  auto it = Controllers().find(name);
  return it == Controllers().end() ? nullptr : &it->second;
}

// Fields are filled in after the component wakes when code (not a scene) makes it: a
// component that found nothing to load looks again once it has something.
bool Animator::NeedsLoad() const {
  if (!loaded_) return true;
  // Once there are states, later changes to the fields do not cause another load.
  if (!states_.empty()) return false;
  size_t authored = states.is_array() ? states.size() : 0;
  // Compares with what the last load saw. Without this a load that found nothing would be
  // repeated, with its warnings, in every frame.
  return authored != loadedFrom_.states || controllerName != loadedFrom_.name;
}

void Animator::Load() {
  loaded_ = true;
  loadedFrom_ = {states.is_array() ? states.size() : 0, controllerName};
  states_.clear();
  transitions_.clear();
  const Json* statesSrc = &states;
  const Json* transitionsSrc = &transitions;
  std::string entryName = entry;
  // States authored on the component win over the controller. When the controller is used it
  // supplies the transitions too, while the component's own entry name still takes precedence.
  if ((!states.is_array() || states.empty()) && !controllerName.empty()) {
    if (const Json* c = FindController(controllerName); c && c->is_object()) {
      // Static because the source pointers are used after this block ends.
      static const Json kEmpty = Json::array();
      statesSrc = c->contains("states") ? &(*c)["states"] : &kEmpty;
      transitionsSrc = c->contains("transitions") ? &(*c)["transitions"] : &kEmpty;
      if (entryName.empty()) entryName = Text(*c, "entry");
    } else {
      Log().warn("Animator: no controller named '{}'", controllerName);
    }
  }
  if (statesSrc->is_array())
    for (const Json& e : *statesSrc) {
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
      std::string ease = Text(e, "ease");
      // Apply reads these numbers; an unknown or missing ease gives 0, which is linear.
      s.ease = ease == "out" ? 1 : ease == "inout" ? 2 : 0;
      if (e.contains("events") && e["events"].is_array())
        for (const Json& ev : e["events"]) {
          if (!ev.is_object() || (Text(ev, "method").empty() && Text(ev, "call").empty())) continue;
          // An event without a time gets 0 and so fires on entering the state.
          float time =
              ev.contains("time") && ev["time"].is_number() ? ev["time"].get<float>() : 0.0f;
          s.events.push_back({time, Text(ev, "method"), Text(ev, "call"),
                              ev.contains("args") ? ev["args"] : Json::array()});
        }
      if (e.contains("curves") && e["curves"].is_object())
        for (auto& [prop, keys] : e["curves"].items()) {
          Curve c;
          c.property = prop;
          if (keys.is_array())
            for (const Json& k : keys)
              if (k.is_array() && k.size() == 2 && k[0].is_number() && k[1].is_number())
                c.keys.emplace_back(k[0].get<float>(), k[1].get<float>());
          // Sample expects ascending times. A curve left without a usable key is dropped just
          // after.
          std::sort(c.keys.begin(), c.keys.end(),
                    [](auto& a, auto& b) { return a.first < b.first; });
          if (!c.keys.empty()) s.curves.push_back(std::move(c));
        }
      states_.push_back(std::move(s));
    }
  if (transitionsSrc->is_array())
    for (const Json& e : *transitionsSrc) {
      if (!e.is_object()) continue;
      Transition t{Text(e, "trigger"), Text(e, "from"), Text(e, "to")};
      // A transition without a trigger or a target is skipped without a warning.
      if (t.trigger.empty() || t.to.empty()) continue;
      if (t.from.empty() || t.from == "Any") t.from = "*";
      transitions_.push_back(std::move(t));
    }
  // Without an entry name the first state starts. A name that is not found gives -1, and then
  // nothing runs until Play enters a state.
  int start = entryName.empty() ? (states_.empty() ? -1 : 0) : Find(entryName);
  if (!entryName.empty() && start < 0) Log().warn("Animator: no entry state '{}'", entryName);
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
  // Taken once, before the first curve is applied. Curves offset or scale these values, so reading
  // them again later would pile one animation on top of another.
  if (!rest_.taken && gameObject()) {
    Transform& t = gameObject()->transform();
    rest_.position = t.localPosition();
    rest_.scale = t.localScale();
    rest_.euler = t.localEulerAngles();
    rest_.taken = true;
  }
  current_ = state;
  time_ = 0.0f;
  Apply();  // posed at once, so nothing shows a frame of the old pose
  // Events at time 0 fire on entry.
  const State& s = states_[state];
  for (const Event& e : s.events)
    if (e.time <= 0.0f) SendEvent(e);
}

void Animator::SetTrigger(const std::string& name) {
  // A trigger is either set or not: setting it twice before it is taken causes one transition.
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

// Goes to the state directly, without a transition or trigger, and restarts it if it is already
// current. Loading first lets code fill in the fields and call this before any update.
bool Animator::Play(const std::string& state) {
  if (NeedsLoad()) Load();
  int i = Find(state);
  if (i < 0) return false;
  Enter(i);
  return true;
}

void Animator::Update() {
  const Clock& c = world().clock();
  Advance(unscaledTime ? c.unscaledDeltaTime() : c.deltaTime());
}

// The range excludes `from` and includes `to`, so consecutive steps send an event once. For steps
// 0.1 to 0.2 and 0.2 to 0.3, an event at 0.2 belongs to the first. Events at time 0 are left to
// Enter and the loop restart.
void Animator::FireEvents(const State& s, float from, float to) {
  for (const Event& e : s.events)
    if (e.time > from && e.time <= to) SendEvent(e);
}

// An event reaches every component of this object that has the method (none: ignored), or
// the one component its "call" names.
void Animator::SendEvent(const Event& e) {
  GameObject* g = gameObject();
  if (!g) return;
  if (!e.call.empty()) {
    // A call has the form "Component.Method", split at the first dot. Without a dot no component
    // is looked up and the warning below is logged.
    size_t dot = e.call.find('.');
    Component* c =
        dot == std::string::npos ? nullptr : g->GetComponentByName(e.call.substr(0, dot));
    const MethodInfo* m = c ? c->type()->FindMethod(e.call.substr(dot + 1)) : nullptr;
    if (m)
      m->call(*c, e.args.is_array() ? e.args : Json::array());
    else
      Log().warn("Animator on '{}': no {}", g->name(), e.call);
    return;
  }
  const std::string& method = e.method;
  // Goes by index and reads the size on each pass, because a called method may add components and
  // that would invalidate an iterator.
  for (size_t i = 0; i < g->components().size(); ++i) {
    Component* c = g->components()[i].get();
    if (c->destroyed()) continue;
    if (const MethodInfo* m = c->type()->FindMethod(method)) m->call(*c, Json::array());
  }
}

void Animator::Advance(float dt) {
  if (NeedsLoad()) Load();
  if (current_ < 0) return;
  AdvanceStates(dt);
  // Applied after the states have moved, so the frame shows the state and time the step ended
  // with.
  Apply();
}

void Animator::AdvanceStates(float dt) {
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
  // Checked after the transitions, so triggers still take effect while time stands still.
  if (dt <= 0.0f) return;
  // A state ends at most a few times per frame, so a zero-length chain cannot spin.
  for (int guard = 0; guard < 8 && current_ >= 0; ++guard) {
    const State& s = states_[current_];
    float before = time_;
    time_ += dt;
    // Cut at the state's length: events placed after it are not sent, and time beyond it is left
    // for the following state.
    FireEvents(s, before, std::min(time_, s.length));
    if (current_ < 0 || &states_[current_] != &s) return;  // an event changed the state
    if (time_ < s.length) return;
    // The rest of the step carries over. From 0.2 in a state of length 0.25, a step of 0.1 leaves
    // 0.05 for the next state.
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
      // FireEvents leaves out time 0, so a new round of the loop has to send these events itself.
      for (const Event& e : s.events)
        if (e.time <= 0.0f) SendEvent(e);
    } else {
      // Holding the time at the end gives FireEvents an empty range in later steps, so events at
      // the end are not sent again.
      time_ = s.length;
      return;
    }
    if (dt <= 0.0f) return;
  }
}

void Animator::Apply() {
  if (current_ < 0 || !gameObject()) return;
  const State& s = states_[current_];
  if (s.curves.empty()) return;
  float t = time_;
  if (s.length > 0 && s.ease != 0) {
    float u = std::clamp(time_ / s.length, 0.0f, 1.0f);
    // Bends the time and not the values, so all curves of the state share the ease. Halfway
    // through, "out" is at 0.75 and "inout" at 0.5; at a quarter they are at 0.4375 and 0.15625.
    u = s.ease == 1 ? 1 - (1 - u) * (1 - u) : u * u * (3 - 2 * u);
    t = u * s.length;
  }
  for (const Curve& c : s.curves) SetProperty(c.property, Sample(c.keys, t));
}

void Animator::SetProperty(const std::string& p, float v) {
  Transform& tr = gameObject()->transform();
  if (p == "x" || p == "y" || p == "z") {
    // Starts from the current position, so the two other axes keep what other curves or code gave
    // them.
    Vec3 pos = tr.localPosition();
    int a = p == "x" ? 0 : p == "y" ? 1 : 2;
    pos[a] = rest_.position[a] + v;
    tr.setLocalPosition(pos);
  } else if (p == "scale") {
    // Scale curves are factors: 0.6 on a rest scale of 2 gives 1.2. Position and rotation curves
    // are added to the rest values instead.
    tr.setLocalScale(rest_.scale * v);
  } else if (p == "scaleX" || p == "scaleY") {
    Vec3 sc = tr.localScale();
    int a = p == "scaleX" ? 0 : 1;
    sc[a] = rest_.scale[a] * v;
    tr.setLocalScale(sc);
  } else if (p == "rotation") {
    tr.setLocalEulerAngles({rest_.euler.x, rest_.euler.y, rest_.euler.z + v});
  } else {
    // Anything else is read as "Component.field", such as "CanvasGroup.alpha". A name without a
    // dot is ignored.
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

void RegisterAnimatorTypes() { Animator::StaticType(); }

}  // namespace tz
