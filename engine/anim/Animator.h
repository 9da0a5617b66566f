// State-machine animator: named states with a length, triggers that move between states,
// states that hand over to a next state when they end, and events that call a method by name
// on the object's components at a time inside a state. Panels open and close with it
// ("TriOpen", "TriClose"), the menu camera's swing ends in a named state, and a count effect
// ticks with it while the game clock is stopped (`unscaledTime`).
//
// A state may also move the object while it plays: "curves" map a property to keys
// [[time, value], ...] sampled linearly (after the state's "ease": "out" or "inout"):
// "x", "y", "z" (offsets from the object's resting local position), "scale", "scaleX",
// "scaleY" (times the resting scale), "rotation" (z degrees added), or "Component.field" for
// a number or flag field of a component of the object ("CanvasGroup.alpha"; the component is
// added if the object lacks it). Events may also name "call": "Component.Method" with "args".
// Without authored states, `controllerName` picks a registered controller: "Panel" (hidden,
// scale and fade in on TriOpen to "Shown", out on TriClose back to "Hidden") and "Fade" are
// built in.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflection.h"

namespace tz {

class Animator : public Component {
  TZ_COMPONENT(Animator)
 public:
  // Authored as [{"name": "Open", "length": 0.3, "next": "Idle", "loop": false,
  //               "events": [{"time": 0.25, "method": "AddForeDown"}]}, ...].
  Json states = Json::array();
  // Authored as [{"trigger": "TriOpen", "from": "*", "to": "Open"}, ...]; "from" is a state
  // name or "*" for any state. The first matching transition wins.
  Json transitions = Json::array();
  std::string entry;           // state at start; empty: the first state
  bool unscaledTime = false;   // advance with the unscaled frame time (runs while paused)
  std::string controllerName;  // a registered controller, used when `states` is empty

  void Awake() override;
  void Update() override;

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(std::string_view name) const;
  bool IsInState(std::string_view name) const;
  // Enters the state at its beginning (no transition needed). False if unknown.
  bool Play(const std::string& state);
  const std::string& currentState() const;
  float stateTime() const { return time_; }
  // Advances by dt seconds: triggered transitions, then time, events and hand-overs.
  void Advance(float dt);

  // Controllers by name: {"entry", "states", "transitions"} as the fields above.
  static void RegisterController(const std::string& name, Json controller);
  static const Json* FindController(const std::string& name);

 private:
  struct Event {
    float time = 0.0f;
    std::string method;  // sent to every component that has it
    std::string call;    // or "Component.Method" with args
    Json args;
  };
  struct Curve {
    std::string property;
    std::vector<std::pair<float, float>> keys;
  };
  struct State {
    std::string name;
    float length = 1.0f;
    bool loop = false;
    std::string next;
    int ease = 0;  // 0 linear, 1 ease out, 2 ease in and out
    std::vector<Event> events;
    std::vector<Curve> curves;
  };
  struct Transition {
    std::string trigger, from, to;
  };
  void Load();
  int Find(std::string_view name) const;
  void Enter(int state);
  void FireEvents(const State& s, float from, float to);
  void SendEvent(const Event& e);
  void AdvanceStates(float dt);
  void Apply();  // the current state's curves at the current time
  void SetProperty(const std::string& property, float value);
  bool NeedsLoad() const;

  std::vector<State> states_;
  std::vector<Transition> transitions_;
  std::vector<std::string> triggers_;  // set and not yet consumed
  int current_ = -1;
  float time_ = 0.0f;
  bool loaded_ = false;
  struct Source {
    size_t states = 0;
    std::string name;
  };
  Source loadedFrom_;  // what the last Load found, so an empty result is not loaded again
  // The pose the curves start from, taken when the first state is entered. A copy (a clone
  // placed elsewhere) takes its own, so it is not copied.
  struct Rest {
    bool taken = false;
    Vec3 position{0.0f}, scale{1.0f}, euler{0.0f};
    Rest() = default;
    Rest(const Rest&) {}
    Rest& operator=(const Rest&) { return *this; }
  };
  Rest rest_;
};

void RegisterAnimatorTypes();

}  // namespace tz
