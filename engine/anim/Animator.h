// State-machine animator: named states, each a short timeline of property curves (offsets
// of the object's position, its scale and z rotation, and any number field of a component
// of the object, such as "CanvasGroup.alpha"), with calls by method name at set times.
// Triggers ("TriOpen", "TriClose") move it along transitions, from one state or from any;
// a state with "next" moves on by itself when its time is up. A trigger stays set until a
// transition uses it or it is reset.
//
// A controller is data:
//   {"default": "Hidden",
//    "states": [{"name": "Open", "length": 0.25, "next": "Shown", "ease": "out",
//                "curves": {"scale": [[0, 0.6], [0.25, 1]], "CanvasGroup.alpha": [[0, 0], [0.25, 1]]},
//                "events": [{"time": 0.25, "call": "Panel.Opened", "args": []}]}, ...],
//    "transitions": [{"from": "Any", "trigger": "TriOpen", "to": "Open"}, ...]}
// either inline in `controller` or, with `controllerName`, one registered by name; "Panel"
// (scale and fade in on TriOpen, out on TriClose) and "Fade" come built in.
#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflection.h"

namespace tz {

class Animator : public Component {
  TZ_COMPONENT(Animator)
 public:
  std::string controllerName;    // a registered controller
  Json controller = Json::object();  // or one written here (wins when both are given)
  bool unscaledTime = false;     // runs on while the game clock is stopped (pause dialogs)
  float speed = 1.0f;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool GetTrigger(std::string_view name) const { return triggers_.count(std::string(name)) > 0; }
  // Jumps to a state at once, from its beginning. False when there is no such state.
  bool Play(std::string_view state);
  bool IsInState(std::string_view state) const;
  bool HasState(std::string_view state) const;
  const std::string& currentState() const;
  float stateTime() const { return time_; }
  float normalizedTime() const;
  // Advances by dt seconds (Update calls it with the frame time).
  void Advance(float dt);

  static void RegisterController(const std::string& name, Json controller);
  static const Json* FindController(const std::string& name);

 private:
  struct Curve {
    std::string property;
    std::vector<std::pair<float, float>> keys;
  };
  struct Event {
    float time;
    std::string call;
    Json args;
  };
  struct State {
    std::string name;
    float length = 0;
    bool loop = false;
    std::string next;
    int ease = 0;  // 0 linear, 1 ease out, 2 ease in and out
    std::vector<Curve> curves;
    std::vector<Event> events;
  };
  struct Transition {
    std::string from, trigger, to;
  };
  void Load();
  void Enter(int state);
  void Apply();
  void SetProperty(const std::string& property, float value);
  int Find(std::string_view name) const;

  std::vector<State> states_;
  std::vector<Transition> transitions_;
  int default_ = -1;
  int current_ = -1;
  float time_ = 0;
  std::set<std::string> triggers_;
  bool loaded_ = false;
  bool reported_ = false;
  bool haveRest_ = false;
  Vec3 restPosition_{0.0f}, restScale_{1.0f}, restEuler_{0.0f};
};

void RegisterAnimatorTypes();

}  // namespace tz
