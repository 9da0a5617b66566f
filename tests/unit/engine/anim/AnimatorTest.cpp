// The state-machine animator: triggers wait for a transition from the current state, states
// hand over at their end, events fire once per pass, unscaled animators run while the clock is
// stopped; panels driven by it reach their shown state, properties and calls at set times.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"

namespace tz {

// Records what the animator does to a component. Reflected calls add their names to calls in the
// order they arrive, and level is the target of a curve that names AnimProbe.level.
class AnimProbe : public Component {
  TZ_COMPONENT(AnimProbe)
 public:
  std::vector<std::string> calls;
  float level = 0;
  void Closed() { calls.push_back("Closed"); }
  // The argument becomes part of the entry, so "args": [7] in a controller shows up as "Count7"
  // and proves that it was passed on.
  void Count(int n) { calls.push_back("Count" + std::to_string(n)); }
};
// The strings given here are the names the controller's JSON uses after "AnimProbe.", so they have
// to match the curves and events below.
TZ_REFLECT(AnimProbe) {
  t.Field("level", &AnimProbe::level);
  t.Method("Closed", &AnimProbe::Closed).Method("Count", &AnimProbe::Count);
}

namespace {

// Sums float steps of 1/60 s, so rounding may add one step: 0.1 s takes six or seven. Callers
// therefore check states well clear of a boundary, not right on it.
void RunFor(World& w, float seconds) {
  for (float t = 0; t < seconds; t += 1.0f / 60.0f) w.Step(1.0f / 60.0f);
}

TEST(Animator, PanelOpensToItsShownStateAndClosesOnTriggers) {
  RegisterUiTypes();
  RegisterAnimatorTypes();
  World w;
  GameObject* canvas = w.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* panel = w.CreateObject("mesSaveMeBox", canvas);
  auto* rt = panel->AddComponent<RectTransform>();
  rt->sizeDelta = {300, 200};
  panel->AddComponent<Image>();
  auto* anim = panel->AddComponent<Animator>();
  anim->controllerName = "Panel";
  w.RunActivation(canvas);
  w.Step(1.0f / 60.0f);
  ASSERT_TRUE(anim->IsInState("Hidden"));
  auto* group = panel->GetComponent<CanvasGroup>();
  ASSERT_NE(group, nullptr);  // the fade added it
  EXPECT_EQ(group->alpha, 0.0f);
  EXPECT_FALSE(group->blocksRaycasts);
  UiSystem::Of(w).Layout();
  EXPECT_EQ(UiSystem::Of(w).Raycast({240, 400}), nullptr);  // a hidden panel lets presses by

  anim->SetTrigger("TriOpen");
  w.Step(1.0f / 60.0f);
  EXPECT_TRUE(anim->IsInState("Open"));
  EXPECT_FALSE(anim->IsTriggerSet("TriOpen"));  // used up
  // Taken one step into Open, so the growth checked below comes from the curve's progress and not
  // from the jump into the state.
  float s0 = panel->transform().localScale().x;
  RunFor(w, 0.1f);
  EXPECT_GT(panel->transform().localScale().x, s0);
  EXPECT_GT(group->alpha, 0.0f);
  EXPECT_LT(group->alpha, 1.0f);
  // About 0.4 s after the trigger in all, enough for Open to run out and hand over to Shown
  // without a further trigger.
  RunFor(w, 0.3f);
  EXPECT_TRUE(anim->IsInState("Shown"));
  EXPECT_FLOAT_EQ(panel->transform().localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  // The same point now hits the panel, so the null result above came from the hidden group and not
  // from a point that missed. Layout runs before each Raycast.
  UiSystem::Of(w).Layout();
  EXPECT_EQ(UiSystem::Of(w).Raycast({240, 400}), panel);

  // Paused game: a panel on game time holds still, one on unscaled time goes on.
  w.clock().timeScale = 0;
  // A trigger is taken even while the clock stands still: the state changes to Close, but no
  // scaled time passes in it, so alpha stays at 1.
  anim->SetTrigger("TriClose");
  RunFor(w, 0.5f);
  EXPECT_TRUE(anim->IsInState("Close"));
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  // Switched in the middle of Close. The same half second of steps now counts, so Close runs to
  // its end and hands over to Hidden. The flag stays on for the rest of the test.
  anim->unscaledTime = true;
  RunFor(w, 0.5f);
  EXPECT_TRUE(anim->IsInState("Hidden"));
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
  w.clock().timeScale = 1;

  // Reset triggers, fire TriOpen: open again from hidden; a reset trigger does nothing.
  anim->SetTrigger("TriClose");
  // Both calls come before any step, so the animator has no chance to act on TriClose. Left
  // pending, it would close the panel again once it was Shown, as it did above.
  anim->ResetTrigger("TriClose");
  anim->SetTrigger("TriOpen");
  RunFor(w, 0.5f);
  EXPECT_TRUE(anim->IsInState("Shown"));
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
}

TEST(Animator, AuthoredStatesMoveFieldsAndCallMethodsAtTheirTimes) {
  RegisterAnimatorTypes();
  World w;
  GameObject* g = w.CreateObject("CountEffect");
  // A start away from zero shows that position curves are offsets from the object's own place: a
  // curve value of 12.5 must give y = 32.5.
  g->transform().setLocalPosition({10, 20, 0});
  auto* probe = g->AddComponent<AnimProbe>();
  auto* anim = g->AddComponent<Animator>();
  // Curves are lists of [time, value] pairs. A bare "y" moves the object itself, while
  // "AnimProbe.level" names a component and its field. Idle has length 0 and no next state, so it
  // stays until a trigger comes.
  Json c = Json::parse(R"({
    "states": [
      {"name": "Idle", "length": 0},
      {"name": "Count", "length": 1.0, "loop": true,
       "curves": {"y": [[0, 0], [1, 50]], "AnimProbe.level": [[0, 1], [0.5, 3], [1, 1]]},
       "events": [{"time": 0.5, "call": "AnimProbe.Count", "args": [7]}]},
      {"name": "Out", "length": 0.2, "next": "Idle",
       "events": [{"time": 0.2, "call": "AnimProbe.Closed"}]}
    ],
    "transitions": [
      {"from": "Idle", "trigger": "Go", "to": "Count"},
      {"from": "Count", "trigger": "Stop", "to": "Out"}
    ]})");
  anim->states = c["states"];
  anim->transitions = c["transitions"];
  anim->entry = "Idle";
  w.RunActivation(g);
  w.Step(0.01f);
  ASSERT_TRUE(anim->IsInState("Idle"));
  anim->SetTrigger("Stop");  // no transition from Idle uses it: it waits
  w.Step(0.01f);
  EXPECT_TRUE(anim->IsInState("Idle"));
  EXPECT_TRUE(anim->IsTriggerSet("Stop"));
  anim->ResetTrigger("Stop");
  anim->SetTrigger("Go");
  w.Step(0.25f);  // enters Count, then a quarter second
  EXPECT_TRUE(anim->IsInState("Count"));
  // The trigger is taken before the step's time is spent, so all 0.25 s count in Count: y is a
  // quarter of the way to 50, and level is halfway from 1 at 0 s to 3 at 0.5 s, which is 2. The
  // event at 0.5 s is not yet due.
  EXPECT_NEAR(g->transform().localPosition().y, 20 + 12.5f, 0.01f);
  EXPECT_NEAR(probe->level, 2.0f, 0.01f);
  EXPECT_TRUE(probe->calls.empty());
  for (int i = 0; i < 10; ++i) w.Step(0.25f);  // 2.75 s in: three loops' events
  // The events were due at 0.5, 1.5 and 2.5 s. A step that wraps around the loop must neither drop
  // one nor fire it twice.
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Count7", "Count7", "Count7"}));
  anim->SetTrigger("Stop");
  for (int i = 0; i < 10; ++i) w.Step(0.05f);
  EXPECT_TRUE(anim->IsInState("Idle"));
  // The event sits at 0.2 s, the very end of Out, so it has to fire before the state hands over to
  // Idle.
  EXPECT_EQ(probe->calls.back(), "Closed");
  // Play enters a state at once, with no trigger, transition or step. An unknown name returns
  // false and leaves the current state running.
  EXPECT_TRUE(anim->Play("Out"));
  EXPECT_TRUE(anim->IsInState("Out"));
  EXPECT_FALSE(anim->Play("NoSuchState"));
  EXPECT_TRUE(anim->IsInState("Out"));
}

TEST(Animator, ACloneMovesFromItsOwnPlace) {
  RegisterAnimatorTypes();
  World w;
  GameObject* tmpl = w.CreateObject("PanelShowEatItemsLeft");
  auto* anim = tmpl->AddComponent<Animator>();
  // The state starts although no entry is named, and x runs from -100 to 0 in one second. After
  // five steps of 0.1 s the offset is -50.
  anim->states =
      Json::parse(R"([{"name": "In", "length": 1, "curves": {"x": [[0, -100], [1, 0]]}}])");
  for (int i = 0; i < 5; ++i) w.Step(0.1f);
  EXPECT_NEAR(tmpl->transform().localPosition().x, -50, 0.01f);
  // Cloned halfway through the move, when the template stands at -50. Play must take the copy's
  // new position as its base and apply the first key at once: 250 - 100 = 150. With the template's
  // base it would give -100.
  GameObject* copy = w.Clone(tmpl);
  copy->transform().setLocalPosition({250, 120, 0});
  copy->GetComponent<Animator>()->Play("In");
  EXPECT_NEAR(copy->transform().localPosition().x, 150, 0.01f);  // its own place, 100 to the left
  EXPECT_NEAR(copy->transform().localPosition().y, 120, 0.01f);
  // 1.2 s outlast the one-second state. Its last offset is 0, so the copy rests at its own x of
  // 250.
  for (int i = 0; i < 12; ++i) w.Step(0.1f);
  EXPECT_NEAR(copy->transform().localPosition().x, 250, 0.01f);
}

TEST(Animator, MalformedControllersLeaveTheObjectAlone) {
  RegisterAnimatorTypes();
  struct Case {
    const char* states;
    const char* state;  // where it ends up
  };
  // An empty name means that no state was entered. The fourth case hands over to itself with
  // length 0, so a step must still come to an end; the fifth names a next state that does not
  // exist and stays in A.
  const Case cases[] = {
      {R"(3)", ""},
      {R"([])", ""},
      {R"([{"name": 5, "curves": {"x": "no", "y": [[0]]}}])", ""},
      {R"([{"name": "A", "next": "A", "length": 0, "curves": {"x": [[0, "a"]], "y": 7}}])", "A"},
      {R"([{"name": "A", "length": 0.1, "next": "Nowhere"}])", "A"},
  };
  for (const Case& c : cases) {
    World w;
    GameObject* g = w.CreateObject("Panel");
    g->transform().setLocalPosition({3, 4, 5});
    auto* anim = g->AddComponent<Animator>();
    anim->states = Json::parse(c.states);
    // The trigger leads to a state that none of the cases has, and the second entry is not an
    // object. Setting TriOpen below must therefore not change the state.
    anim->transitions = Json::parse(R"([{"trigger": "TriOpen", "to": "Gone"}, 4])");
    anim->controllerName = "Missing";
    w.RunActivation(g);
    anim->SetTrigger("TriOpen");
    for (int i = 0; i < 5; ++i) w.Step(0.1f);
    EXPECT_EQ(anim->currentState(), c.state) << c.states;
    // Compared exactly, so a broken curve may not shift the object even slightly.
    EXPECT_EQ(g->transform().localPosition(), Vec3(3, 4, 5)) << c.states;
  }
}

}  // namespace
}  // namespace tz

namespace tz {
namespace {

// Writes to a list owned by the test, so the entries can be read without going through the
// component. Set out before an event can fire, since both methods write through it.
class EventLog : public Component {
  TZ_COMPONENT(EventLog)
 public:
  std::vector<std::string>* out = nullptr;
  void Tick() { out->push_back("tick"); }
  void Done() { out->push_back("done"); }
};
TZ_REFLECT(EventLog) { t.Method("Tick", &EventLog::Tick).Method("Done", &EventLog::Done); }

// A world with one animated panel, ready in Idle when the constructor returns. The panel is
// inactive while its fields are filled in, and SetActive(true) comes last, so the animator loads
// with states, transitions and entry in place.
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
    // TriClose is bound to Idle by its "from"; the other two name no source state.
    anim->transitions = Json::parse(R"([
      {"trigger": "TriOpen", "to": "Open"},
      {"trigger": "TriClose", "from": "Idle", "to": "Close"},
      {"trigger": "TriCount", "to": "Count"}
    ])");
    g->SetActive(true);
  }
  // Rounds to a whole number of 0.02 s steps before it starts, so no error builds up in a running
  // sum: 0.1 s is 5 steps and 0.04 s is 2.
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
  // Open is 0.25 s long and has run for 0.2 s, so it ends early in this run. TriClose has stayed
  // set all the while and is taken once Idle is current.
  r.Run(0.2f);  // Open ends into Idle, and the waiting trigger then closes
  r.Run(0.04f);
  EXPECT_TRUE(r.anim->IsInState("Close"));
  EXPECT_FALSE(r.anim->IsTriggerSet("TriClose"));
  // Longer than Close's 0.3 s. The event at its last moment fires once and is not repeated while
  // the finished state holds.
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
    // The Tick event lies at 1.0 s, right where the loop wraps, so passes end at 1, 2 and 3 s; the
    // extra 0.05 s carries the run past the third. The animator on game time stands still and logs
    // nothing.
    r.Run(3.05f);
    std::vector<std::string> want;
    if (unscaled) want = {"tick", "tick", "tick"};
    EXPECT_EQ(r.events, want) << (unscaled ? "unscaled" : "scaled");
  }
}

}  // namespace
}  // namespace tz
