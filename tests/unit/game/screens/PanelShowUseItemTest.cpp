// The in-run panels: the timer panels on the flat scene driven by scripts (slots, durations,
// restarts, pauses during flights, the close and the gap, the game over), the power-up each
// panel ends, the item buttons, and the count-up text.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics2d/Physics2D.h"
#include "game/GameTypes.h"
#include "game/core/Modules.h"
#include "game/runner/MagnetController.h"
#include "game/runner/MoveToMagnet.h"
#include "game/screens/ButtonItemBuy.h"
#include "game/screens/EffectUpScore.h"
#include "game/screens/PanelShowUseItem.h"
#include "support/AllocationCounter.h"
#include "support/HeadlessRun.h"

// Allocation counter for the steady-state checks below (counts only while armed).
namespace {
// Checks the in-run panels in two ways. The TimerPanels tests hand a timed script to a headless
// run of the flat scene and read JSON dumps taken at named moments. The PanelScene tests load the
// same scene in process, step it 0.02 s at a time and read panels, buttons and power-up flags
// directly, mostly through the Modules statics. One of them arms the shared allocation counter,
// bound here, around a loop of hand-called updates. The last test steps the count-up text by hand
// in an empty world.
std::atomic<bool>& gCount = tz::test::AllocationCounting();
std::atomic<long>& gAllocs = tz::test::AllocationCount();
}  // namespace

namespace tz {
namespace {

using test::RunHeadless;

// Scripts start without owned item buttons unless they say otherwise.
const char* kStart = "0 set gameGuide \"NO\"\n0 set totalHeadStart 0\n0 set totalScoreBooster 0\n";

// Builds one script line that asks for a panel at a given time; Show(0.5, "magnet") gives
// "0.500000 call SetPanelShowItem TypeItems.magnet null".
std::string Show(double at, const char* kind) {
  return std::to_string(at) + " call SetPanelShowItem TypeItems." + kind + " null\n";
}

// Keeps the order of the dump, so a comparison with a list checks the order of the panels as well
// as their slots.
std::vector<std::pair<int, int>> KindsAndSlots(const nlohmann::json& d) {
  std::vector<std::pair<int, int>> out;
  for (auto& p : test::Field(d, "dump", "panels"))
    out.emplace_back(p["kind"].get<int>(), p["slot"].get<int>());
  return out;
}

// Gives a null value when no panel of that kind is up. Reading an int or a bool from a field of it
// then throws, so a missing panel cannot pass for a count of zero.
nlohmann::json PanelOf(const nlohmann::json& d, int kind) {
  for (auto& p : test::Field(d, "dump", "panels"))
    if (p["kind"] == kind) return p;
  return nullptr;
}

// The dump writes a panel's kind as a plain integer, so these have to stay equal to the TypeItems
// values the scripts name.
constexpr int kSneaker = 2, kMagnet = 3, kJetpack = 4, kXPoint = 6, kHoverboard = 7;

TEST(TimerPanels, SlotsFollowTheItemButtonsAndSettleInTwoColumns) {
  // With no item owned the three panels fill slots 0, 1 and 2 across both columns. Owning either
  // item keeps them out of the left column, so they take the odd slots 1, 3 and 5 only.
  struct Case {
    const char* owned;
    std::vector<std::pair<int, int>> slots;
  } cases[] = {
      {"", {{kSneaker, 0}, {kMagnet, 1}, {kXPoint, 2}}},
      {"0 set totalHeadStart 1\n", {{kSneaker, 1}, {kMagnet, 3}, {kXPoint, 5}}},
      {"0 set totalScoreBooster 2\n", {{kSneaker, 1}, {kMagnet, 3}, {kXPoint, 5}}},
  };
  for (const Case& c : cases) {
    auto r = RunHeadless("flat",
                         std::string(kStart) + c.owned + Show(0.5, "sneaker") +
                             Show(0.5, "magnet") + Show(0.5, "xpoint") + "1.5 dump d\n",
                         1.6);
    ASSERT_EQ(r.exitCode, 0);
    auto d = r.At("d");
    EXPECT_EQ(KindsAndSlots(d), c.slots) << c.owned;
    // Even slots stand in the left column, odd ones in the right; rows stack upwards.
    for (auto& p : test::Field(d, "dump", "panels")) {
      int slot = p["slot"].get<int>();
      EXPECT_NEAR(p["x"].get<double>(), slot % 2 ? 250.0 : -490.0, 1.0);
      // Two slots share a row, so the row is slot / 2: slot 5 is in row 2 of the right column, at
      // y = -1 + 2 * 57 = 113.
      EXPECT_NEAR(p["y"].get<double>(), -1.0 + (slot / 2) * 57.0, 2.0) << "settled on the floor";
    }
  }
}

TEST(TimerPanels, DurationsAreWholeSecondsAndASecondPickupRestartsInPlace) {
  auto r = RunHeadless("flat",
                       std::string(kStart) + Show(0.5, "magnet") + "2.5 dump a\n" +
                           Show(2.5, "magnet") + "2.6 dump b\n",
                       2.7, 7);
  ASSERT_EQ(r.exitCode, 0);
  auto a = PanelOf(r.At("a"), kMagnet);
  int total = a["totalTime"].get<int>();
  EXPECT_EQ(total % 50, 0) << "whole seconds of 50 steps";
  EXPECT_GE(total, 250);
  EXPECT_LE(total, 500);
  // The dump comes 2 s after the pickup, which is 100 steps of 0.02 s.
  EXPECT_NEAR(a["runTimeCool"].get<int>(), 100, 2);
  // The fill is the share of time left: with a total of 300 and 100 steps run it is 1 - 100 / 300,
  // about 0.667.
  EXPECT_NEAR(a["fill"].get<double>(), 1.0 - a["runTimeCool"].get<double>() / total, 1e-4);
  auto b = r.At("b");
  ASSERT_EQ(b["panels"].size(), 1u) << "no second magnet panel";
  EXPECT_EQ(PanelOf(b, kMagnet)["slot"], 0);
  // Only 0.1 s, or 5 steps, has passed since the second pickup; without a restart the count would
  // be about 105.
  EXPECT_LE(PanelOf(b, kMagnet)["runTimeCool"].get<int>(), 6) << "counted again from zero";
  // Different seeds draw different durations within the same bounds.
  std::vector<int> seen;
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    auto s =
        RunHeadless("flat", std::string(kStart) + Show(0.5, "magnet") + "0.6 dump d\n", 0.7, seed);
    seen.push_back(PanelOf(s.At("d"), kMagnet)["totalTime"].get<int>());
  }
  std::sort(seen.begin(), seen.end());
  // Unique drops only neighbouring repeats, hence the sort before it. What remains is the number
  // of distinct durations, which would be 1 if the seed had no effect.
  EXPECT_GT(std::unique(seen.begin(), seen.end()) - seen.begin(), 1);
}

TEST(TimerPanels, AnAbsurdUpgradeLevelGivesALongPanelNotOneThatClosesAtOnce) {
  // A level of a billion makes a duration far beyond the whole-number range: it is bounded
  // (a day) before it becomes a count of steps.
  auto r = RunHeadless("flat",
                       std::string(kStart) + "0.1 set levelUpgradeMagnet 1000000000\n" +
                           "0.5 call hero.RunFunctionItem TypeItems.magnet 0 false\n2.0 dump d\n",
                       2.1);
  ASSERT_EQ(r.exitCode, 0);
  auto d = r.At("d");
  ASSERT_FALSE(PanelOf(d, kMagnet).is_null()) << "the panel is still up";
  // A day is 24 * 3600 s at 50 steps a second, 4,320,000 steps, which fits easily in an int.
  EXPECT_EQ(PanelOf(d, kMagnet)["totalTime"], 24 * 3600 * 50);
  EXPECT_TRUE(d["Modules"]["useMagnet"].get<bool>());
}

TEST(TimerPanels, FlightsPauseThePowerUpsButNotTheirOwnPanel) {
  auto r = RunHeadless("flat",
                       std::string(kStart) + Show(0.5, "magnet") + Show(0.5, "jetpack") +
                           "1.0 dump before\n1.0 set useRocket true\n2.0 dump flying\n"
                           "2.0 set useRocket false\n2.0 set useJumper true\n"
                           "2.5 dump jumper\n",
                       2.6);
  ASSERT_EQ(r.exitCode, 0);
  int m0 = PanelOf(r.At("before"), kMagnet)["runTimeCool"].get<int>();
  int j0 = PanelOf(r.At("before"), kJetpack)["runTimeCool"].get<int>();
  auto f = r.At("flying");
  EXPECT_NEAR(PanelOf(f, kMagnet)["runTimeCool"].get<int>(), m0, 1) << "held during the flight";
  // The jetpack's panel times the flight itself, so it goes on counting: 1 s from "before" to
  // "flying" is 50 steps.
  EXPECT_NEAR(PanelOf(f, kJetpack)["runTimeCool"].get<int>(), j0 + 50, 2);
  // The jumper flag goes on at the moment the rocket flag goes off, so the magnet has been held
  // for 1.5 s in a row. A gap between the two flights would show as extra steps here.
  EXPECT_NEAR(PanelOf(r.At("jumper"), kMagnet)["runTimeCool"].get<int>(), m0, 1);
}

TEST(TimerPanels, ClosingASlotDropsItsColumnAndTheHoverboardShowsTheBoardsLeft) {
  auto r = RunHeadless("flat",
                       std::string(kStart) + "0 set totalSkis 5\n" + Show(0.5, "sneaker") +
                           Show(0.5, "magnet") + Show(0.5, "xpoint") + Show(0.5, "hoverboard") +
                           Show(0.5, "jetpack") + "1.5 dump a\n" +
                           "1.5 call panel.magnet.RemovePanel true\n1.6 dump closing\n"
                           "2.5 dump b\n",
                       2.6);
  ASSERT_EQ(r.exitCode, 0);
  auto a = r.At("a");
  EXPECT_EQ(KindsAndSlots(a),
            (std::vector<std::pair<int, int>>{
                {kSneaker, 0}, {kMagnet, 1}, {kXPoint, 2}, {kHoverboard, 3}, {kJetpack, 4}}));
  // Five boards were owned and the panel shows four left, so the one in use is already taken off.
  // Panels of other kinds leave the number empty.
  EXPECT_EQ(PanelOf(a, kHoverboard)["number"], "4");
  EXPECT_EQ(PanelOf(a, kMagnet)["number"], "");
  EXPECT_TRUE(PanelOf(r.At("closing"), kMagnet)["closing"].get<bool>());
  auto b = r.At("b");
  // Closing slot 1 moves only the odd column: the hoverboard goes from 3 to 1, two slot numbers
  // for one row. Slots 0, 2 and 4 stay as they were.
  EXPECT_EQ(KindsAndSlots(b), (std::vector<std::pair<int, int>>{
                                  {kSneaker, 0}, {kHoverboard, 1}, {kXPoint, 2}, {kJetpack, 4}}));
  EXPECT_NEAR(PanelOf(b, kHoverboard)["y"].get<double>(), PanelOf(a, kMagnet)["y"].get<double>(),
              2.0)
      << "dropped into the freed row";
}

TEST(TimerPanels, VanishAtGameOverAndCloseWhenTheirTimeIsOut) {
  auto r = RunHeadless("flat",
                       std::string(kStart) + "0 set timeUseMagnet [1,1]\n" + Show(0.5, "magnet") +
                           Show(0.5, "sneaker") + "1.48 dump left\n" +
                           "1.9 dump closed\n2.0 set statusGame StatusGame.over\n"
                           "2.1 dump over\n",
                       2.2);
  ASSERT_EQ(r.exitCode, 0);
  // A range of [1,1] fixes the duration at 1 s, or 50 steps. Shown at 0.5, the panel runs out at
  // about 1.5, so 1.48 is just before its end.
  auto l = PanelOf(r.At("left"), kMagnet);
  EXPECT_EQ(l["totalTime"], 50);
  EXPECT_FALSE(l["closing"].get<bool>());
  // The sneaker keeps slot 1 although slot 0 is free, because a freed slot is filled only from
  // above in its own column.
  EXPECT_EQ(KindsAndSlots(r.At("closed")), (std::vector<std::pair<int, int>>{{kSneaker, 1}}));
  EXPECT_TRUE(r.Get("over", "panels").empty());
}

// Direct checks on the flat scene loaded in process: the panels and buttons call the scene's
// own hero, whose power-up flags in the registry show what they asked of it.
bool* const kEndedFlags[] = {&Modules::usePower, &Modules::useMagnet, &Modules::useXPoint,
                             &Modules::useSkis};

// Raises all four flags, so that a check afterwards can tell the one that was ended from those
// left alone.
void AllPowerUpsOn() {
  for (bool* f : kEndedFlags) *f = true;
}

// Loads the flat scene into a world of its own and lets it run five steps before each test. Time
// then moves only when a test calls Step, so a panel can be caught at an exact step of its close.
class PanelScene : public ::testing::Test {
 protected:
  void SetUp() override {
    game::RegisterGameTypes();
    Modules::ResetStatics();
    Modules::world = &world;
    PhysicsWorld::Of(world).setGravity({0, -40, 0});
    SceneLoader loader(TZ_TEST_CONTENT_DIR);
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a scene that did
    // not load.
    ASSERT_TRUE(loader.LoadScene(world, "flat")) << loader.ErrorText();
    Modules::gameGuide = "NO";
    Step(5);
  }
  // The world member is destroyed with the fixture after this call, so the statics have to let go
  // of its objects here or they would dangle.
  void TearDown() override {
    Modules::world = nullptr;
    Modules::ResetStatics();
  }
  void Step(int n) {
    for (int i = 0; i < n; ++i) world.Step(0.02f);
  }
  // Finds the live panel of a kind, or returns null. Destroyed objects may still be among the
  // children and are skipped, while a panel that is still closing counts as found.
  PanelShowUseItem* Panel(TypeItems kind) {
    for (GameObject* g : Modules::containMesItems->children())
      if (auto* p = g->GetComponent<PanelShowUseItem>();
          p && !g->destroyed() && p->codeItemNow == kind)
        return p;
    return nullptr;
  }
  // Clones the scene's button template and switches it on last, so the button already has its item
  // code and number when it becomes active. The count fills only the label; the caller sets the
  // matching total in Modules itself.
  ButtonItemBuy* AddButton(const std::string& code, int count, float y) {
    GameObject* tmpl = world.Find("HUD/Templates/PanelShowBuyItems");
    GameObject* b = world.Clone(tmpl, Modules::containButtonBuy);
    b->transform().setLocalPosition({0.0f, y, 0.0f});
    auto* button = b->GetComponent<ButtonItemBuy>();
    button->codeItem = code;
    b->FindChild("Number")->GetComponent<Text>()->text = std::to_string(count);
    b->SetActive(true);
    return button;
  }
  World world{3};
};

TEST_F(PanelScene, EachPanelEndsItsOwnPowerUpAndGameOverEndsNone) {
  // The power-up each panel ends (its flag goes off, the others stay on); the flights end at
  // their apex, not with their panel.
  struct Case {
    TypeItems kind;
    bool* ended;
  } cases[] = {{TypeItems::sneaker, &Modules::usePower},
               {TypeItems::magnet, &Modules::useMagnet},
               {TypeItems::xpoint, &Modules::useXPoint},
               {TypeItems::hoverboard, &Modules::useSkis},
               {TypeItems::jetpack, nullptr},
               {TypeItems::hoverbike, nullptr}};
  for (const Case& c : cases) {
    AllPowerUpsOn();
    Modules::SetPanelShowItem(c.kind, nullptr);
    Step(2);
    ASSERT_NE(Panel(c.kind), nullptr);
    Panel(c.kind)->RemovePanel(true);
    Step(20);  // the close, then 0.3 s to the end
    EXPECT_EQ(Panel(c.kind), nullptr);
    // For the magnet this expects useMagnet off and the other three on. For the two flights the
    // pointer is null and equals no flag, so all four must stay on.
    for (bool* f : kEndedFlags) EXPECT_EQ(*f, f != c.ended) << static_cast<int>(c.kind);
  }
  // Closed silently: the power-up is not ended.
  AllPowerUpsOn();
  Modules::SetPanelShowItem(TypeItems::magnet, nullptr);
  Step(2);
  Panel(TypeItems::magnet)->RemovePanel(false);
  Step(20);
  EXPECT_TRUE(Modules::useMagnet);
  // At the game over the panels go at once and end nothing.
  AllPowerUpsOn();
  Modules::SetPanelShowItem(TypeItems::magnet, nullptr);
  Modules::SetPanelShowItem(TypeItems::sneaker, nullptr);
  Step(2);
  Modules::statusGame = StatusGame::over;
  Step(1);
  EXPECT_EQ(Panel(TypeItems::magnet), nullptr);
  EXPECT_EQ(Panel(TypeItems::sneaker), nullptr);
  // This is as long as the wait that ends a power-up after a normal close, so an ending that was
  // merely delayed would be seen too.
  Step(20);
  EXPECT_TRUE(Modules::useMagnet);
  EXPECT_TRUE(Modules::usePower);
}

TEST_F(PanelScene, APickupDuringTheCloseKeepsThePowerUp) {
  Modules::useMagnet = true;
  Modules::SetPanelShowItem(TypeItems::magnet, nullptr);
  Step(2);
  Panel(TypeItems::magnet)->RemovePanel(true);
  Step(3);
  ASSERT_TRUE(Panel(TypeItems::magnet)->closing());
  Modules::SetPanelShowItem(TypeItems::magnet, nullptr);
  // Together with the three steps above this is 28, more than the 20 in which a close runs to its
  // end in the test before. Had the pickup not cancelled the close, the panel and the flag would
  // be gone by now.
  Step(25);
  ASSERT_NE(Panel(TypeItems::magnet), nullptr);
  EXPECT_FALSE(Panel(TypeItems::magnet)->closing());
  EXPECT_TRUE(Modules::useMagnet);
  EXPECT_TRUE(Panel(TypeItems::magnet)->gameObject()->GetComponent<Animator>()->IsInState("Idle"));
}

TEST_F(PanelScene, ItemButtonsSpendTheirItemsAndCloseWhenEmpty) {
  Modules::totalHeadStart = 1;
  Modules::totalScoreBooster = 2;
  ButtonItemBuy* head = AddButton("headStart", 1, 0.0f);
  ButtonItemBuy* boost = AddButton("scoreBooster", 2, 120.0f);
  // The buttons need time to settle, since the height read next is the base for the later drop.
  Step(40);
  float boostY = boost->transform().position().y;
  head->ClickButton();
  EXPECT_EQ(Modules::totalHeadStart, 0);
  EXPECT_EQ(head->gameObject()->FindChild("Number")->GetComponent<Text>()->text, "0");
  EXPECT_TRUE(Modules::useCable) << "the head start's flight";
  head->ClickButton();  // nothing left
  EXPECT_EQ(Modules::totalHeadStart, 0);
  // Its closing animation pushes the other button down into the freed place.
  Step(60);
  EXPECT_TRUE(head->gameObject()->GetComponent<Animator>()->IsInState("Closed"));
  EXPECT_LT(boost->transform().position().y, boostY - 50.0f);
  int multiplier = Modules::xPointPlayer;
  boost->ClickButton();
  EXPECT_EQ(Modules::totalScoreBooster, 1);
  EXPECT_EQ(Modules::xPointPlayer, multiplier + 1) << "the score booster";
  // Nothing outside play; the head start not under a roof.
  Modules::statusGame = StatusGame::over;
  boost->ClickButton();
  EXPECT_EQ(Modules::totalScoreBooster, 1);
}

TEST_F(PanelScene, TheHeadStartEndsTheGuideAndTheBoosterWaitsForIt) {
  Modules::gameGuide = "YES";
  Modules::stepGuide = 4;
  Modules::totalHeadStart = 2;
  Modules::totalScoreBooster = 2;
  Modules::allowUseHoverbike = true;
  ButtonItemBuy* head = AddButton("headStart", 2, 0.0f);
  ButtonItemBuy* boost = AddButton("scoreBooster", 2, 120.0f);
  Step(2);
  // The roof flag allows the flight here, so the guide step alone holds this click back.
  head->ClickButton();   // not the guide's step yet
  boost->ClickButton();  // ignored during the guide
  EXPECT_EQ(Modules::totalHeadStart, 2);
  EXPECT_EQ(Modules::totalScoreBooster, 2);
  Modules::stepGuide = 5;
  // Now the guide step is right and the roof flag alone holds the click back, so each condition is
  // tested by itself.
  Modules::allowUseHoverbike = false;
  head->ClickButton();  // under a roof
  EXPECT_EQ(Modules::stepGuide, 5);
  Modules::allowUseHoverbike = true;
  head->ClickButton();
  EXPECT_EQ(Modules::stepGuide, 6);
  EXPECT_EQ(Modules::gameGuide, "NO");
  EXPECT_EQ(Modules::totalHeadStart, 1);
  EXPECT_TRUE(Modules::useCable) << "the head start's flight";
  EXPECT_EQ(Modules::panelGameGuide->FindChild("TextGuide")->GetComponent<Text>()->text,
            "Gorgeous moves!\n<color=lime>Let's GO!</color>");
  // 60 steps are 1.2 s, enough to cover the one-second delay before the guide panel hides.
  Step(60);
  EXPECT_FALSE(Modules::panelGameGuide->activeSelf()) << "the guide goes a second later";
}

TEST_F(PanelScene, ThePointsPopUpShowsItsNumberAndGoes) {
  Modules::ShowPanelEffectAddPoint(4, {10.0f, 20.0f, 0.0f}, Modules::containEffectAddPoint, 0.3f);
  Step(1);
  ASSERT_EQ(Modules::containEffectAddPoint->children().size(), 1u);
  GameObject* pop = Modules::containEffectAddPoint->children()[0];
  EXPECT_TRUE(pop->activeInHierarchy());
  EXPECT_EQ(pop->transform().localPosition(), Vec3(10.0f, 20.0f, 0.0f));
  EXPECT_EQ(pop->FindChild("TextXPoint")->GetComponent<Text>()->text, "+4");
  // The pop-up was given 0.3 s, which is 15 steps; with the one above, 17 steps or 0.34 s have
  // passed.
  Step(16);
  EXPECT_TRUE(Modules::containEffectAddPoint->children().empty());
}

TEST_F(PanelScene, PanelsAndTheMagnetAllocateNothingInTheSteadyState) {
  Modules::SetPanelShowItem(TypeItems::magnet, nullptr);
  Modules::SetPanelShowItem(TypeItems::sneaker, nullptr);
  Modules::SetPanelShowItem(TypeItems::jetpack, nullptr);
  GameObject* magnet = world.Find("Hero/Magnet");
  Modules::useMagnet = true;
  magnet->SetActive(true);
  Step(100);  // the panels settle, the coins around have arrived
  // Filled before the counter is armed, because growing the vector allocates.
  std::vector<Component*> parts;
  for (GameObject* g : Modules::containMesItems->children())
    parts.push_back(g->GetComponent<PanelShowUseItem>());
  auto* attractor = magnet->GetComponent<MagnetController>();
  // A coin on a long, slow flight to the magnet.
  GameObject* far = world.Find("Coins/CoinFar");
  attractor->speedMove = 0.01f;
  attractor->SetupCoins(far, magnet);
  Step(1);
  auto* flight = far->GetComponent<MoveToMagnet>();
  ASSERT_NE(flight, nullptr);
  Vec3 from = far->transform().position();
  Physics2DWorld& planar = Physics2DWorld::Of(world);
  gAllocs = 0;
  gCount = true;
  for (int i = 0; i < 200; ++i) {
    // The updates are called directly instead of through World::Step, so the count covers these
    // components and the 2D physics step and not the rest of the scene.
    for (Component* c : parts) c->FixedUpdate();
    planar.FixedStep(0.02f);
    // Between searches the attractor only checks its clock.
    attractor->oldTime = world.clock().time();
    attractor->FixedUpdate();
    flight->FixedUpdate();
  }
  // Disarmed before the checks, so that nothing the test framework allocates is counted.
  gCount = false;
  EXPECT_EQ(gAllocs.load(), 0);
  // At 0.01 a step, 200 steps cover 2.0 units. Without this check a coin that stood still would
  // also give a count of zero.
  EXPECT_NEAR(glm::length(far->transform().position() - from), 2.0f, 0.05f) << "it did fly";
}

// ---- count-up -------------------------------------------------------------------------

TEST(EffectUpScore, CountsUpOverTwelveStepsSwellingAndShrinking) {
  game::RegisterGameTypes();
  World world(1);
  struct Case {
    float score;
  } cases[] = {{250.0f}, {7.0f}, {0.0f}};
  for (const Case& c : cases) {
    GameObject* g = world.CreateObject("Score");
    auto* text = g->AddComponent<Text>();
    text->fontSize = 20;
    text->color = Vec4(1.0f);
    auto* fx = g->AddComponent<EffectUpScore>();
    // This has to come before StartEffect: the size of 20 and the white colour taken here are what
    // the effect starts from and returns to.
    world.Step(0.0f);  // starts: takes the text's colour and size
    fx->StartEffect(c.score);
    std::vector<std::string> shown;
    std::vector<int> sizes;
    for (int k = 1; k <= 12; ++k) {
      fx->FixedUpdate();
      shown.push_back(text->text);
      sizes.push_back(text->fontSize);
    }
    // Each step adds a tenth of the score, so step 11 overshoots: 250 shows 275 and 7 shows 8 (7.7
    // rounded). Step 12 then puts the exact score in place. Halves round to the even number, so
    // 3.5 at step 5 of the 7 case shows 4.
    for (int k = 1; k <= 11; ++k)
      EXPECT_EQ(shown[k - 1], std::to_string(std::lrint(k * c.score / 10.0f))) << k;
    EXPECT_EQ(shown[11], std::to_string(std::lrint(c.score)));
    // The size grows by one a step from 20 to 25 at step 5, holds for step 6, then shrinks by one
    // a step and is back at 20 from step 11.
    EXPECT_EQ(sizes, (std::vector<int>{21, 22, 23, 24, 25, 25, 24, 23, 22, 21, 20, 20}));
    EXPECT_FALSE(fx->mesEffect);
    EXPECT_EQ(text->color, Vec4(1.0f));
    // One call more than the effect needs, to show that a finished effect leaves the text alone.
    fx->FixedUpdate();
    EXPECT_EQ(text->text, shown[11]) << "stops after the last step";
    world.DestroyImmediate(g);
  }
}

}  // namespace
}  // namespace tz
