// The state-machine animator: triggers wait for a transition from the current state, states
// hand over at their end, events fire once per pass, and unscaled animators run while the
// clock is stopped.
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"

namespace tz {
namespace {

class EventLog : public Component {
  TZ_COMPONENT(EventLog)
 public:
  std::vector<std::string>* out = nullptr;
  void Tick() { out->push_back("tick"); }
  void Done() { out->push_back("done"); }
};
TZ_REFLECT(EventLog) { t.Method("Tick", &EventLog::Tick).Method("Done", &EventLog::Done); }

struct Rig {
  World world;
  GameObject* g = nullptr;
  Animator* anim = nullptr;
  std::vector<std::string> events;
  explicit Rig(bool unscaled = false) {
    RegisterAnimatorTypes();
    g = world.CreateObject("Panel");
    g->AddComponent<EventLog>()->out = &events;
    anim = g->AddComponent<Animator>();  // loads at once: fields first, so a fresh one
    world.DestroyImmediate(g);
    g = world.CreateObject("Panel");
    g->SetActive(false);
    g->AddComponent<EventLog>()->out = &events;
    anim = g->AddComponent<Animator>();
    anim->unscaledTime = unscaled;
    anim->entry = "Idle";
    anim->states = Json::parse(R"([
      {"name": "Idle", "length": 1.0, "loop": true},
      {"name": "Open", "length": 0.25, "next": "Idle"},
      {"name": "Close", "length": 0.3, "events": [{"time": 0.3, "method": "Done"}]},
      {"name": "Count", "length": 1.0, "loop": true, "events": [{"time": 1.0, "method": "Tick"}]}
    ])");
    anim->transitions = Json::parse(R"([
      {"trigger": "TriOpen", "to": "Open"},
      {"trigger": "TriClose", "from": "Idle", "to": "Close"},
      {"trigger": "TriCount", "to": "Count"}
    ])");
    g->SetActive(true);
  }
  void Run(float seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 50.0f + 0.5f); i < n; ++i) world.Step(0.02f);
  }
};

TEST(Animator, TriggersMoveBetweenStatesAndStatesHandOverAtTheirEnd) {
  Rig r;
  EXPECT_TRUE(r.anim->IsInState("Idle"));
  r.anim->SetTrigger("TriOpen");
  r.Run(0.1f);
  EXPECT_TRUE(r.anim->IsInState("Open"));
  r.anim->SetTrigger("TriClose");  // waits: only Idle closes
  r.Run(0.1f);
  EXPECT_TRUE(r.anim->IsInState("Open"));
  EXPECT_TRUE(r.anim->IsTriggerSet("TriClose"));
  r.Run(0.2f);  // Open ends into Idle, and the waiting trigger then closes
  r.Run(0.04f);
  EXPECT_TRUE(r.anim->IsInState("Close"));
  EXPECT_FALSE(r.anim->IsTriggerSet("TriClose"));
  r.Run(0.5f);
  EXPECT_EQ(r.events, (std::vector<std::string>{"done"}));
  EXPECT_TRUE(r.anim->IsInState("Close")) << "a last state holds";
  r.anim->SetTrigger("TriClose");
  r.anim->ResetTrigger("TriClose");
  EXPECT_FALSE(r.anim->IsTriggerSet("TriClose"));
}

TEST(Animator, LoopingEventsFireOncePerPassOnTheirClock) {
  for (bool unscaled : {false, true}) {
    Rig r(unscaled);
    r.world.clock().timeScale = 0.0f;
    r.anim->SetTrigger("TriCount");
    r.Run(3.05f);
    std::vector<std::string> want;
    if (unscaled) want = {"tick", "tick", "tick"};
    EXPECT_EQ(r.events, want) << (unscaled ? "unscaled" : "scaled");
  }
}

}  // namespace
}  // namespace tz
