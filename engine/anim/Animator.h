// State-machine animator: named states with a length, triggers that move between states,
// states that hand over to a next state when they end, and events that call a method by name
// on the object's components at a time inside a state. Panels open and close with it
// ("TriOpen", "TriClose"), the menu camera's swing ends in a named state, and a count effect
// ticks with it while the game clock is stopped (`unscaledTime`).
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

 private:
  struct Event {
    float time = 0.0f;
    std::string method;
  };
  struct State {
    std::string name;
    float length = 1.0f;
    bool loop = false;
    std::string next;
    std::vector<Event> events;
  };
  struct Transition {
    std::string trigger, from, to;
  };
  void Load();
  int Find(std::string_view name) const;
  void Enter(int state);
  void FireEvents(const State& s, float from, float to);
  void SendEvent(const std::string& method);

  std::vector<State> states_;
  std::vector<Transition> transitions_;
  std::vector<std::string> triggers_;  // set and not yet consumed
  int current_ = -1;
  float time_ = 0.0f;
  bool loaded_ = false;
};

void RegisterAnimatorTypes();

}  // namespace tz
