// The coin magnet: on the flat scene's coins (one ahead, one not yet revealed, one behind and
// below the hero, one far away) with the attractors the hero wears; and the lane rule of the
// sneaker and hoverboard attractors over a table of coin places.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/GameTypes.h"
#include "game/core/Modules.h"
#include "game/runner/MagnetController.h"
#include "game/runner/MoveToMagnet.h"
#include "game/track/ItemInformation.h"
#include "support/HeadlessRun.h"

namespace tz {
namespace {

using test::RunHeadless;

nlohmann::json Coin(const nlohmann::json& d, const std::string& name) {
  for (auto& c : test::Field(d, "dump", "coins"))
    if (c["name"] == name) return c;
  return nullptr;
}

const char* kMagnetOn =
    "0 set gameGuide \"NO\"\n0.5 set useMagnet true\n0.5 call @Hero/Magnet.SetActive true\n";

TEST(Magnet, PullsRevealedCoinsAroundItAndCountsEachOnArrival) {
  auto r = RunHeadless("flat",
                       std::string(kMagnetOn) +
                           "0.6 dump pulling\n1.4 dump arrived\n"
                           "1.5 call @Coins/CoinHidden/Model.SetActive true\n"
                           "2.5 dump revealed\n",
                       2.6);
  ASSERT_EQ(r.exitCode, 0);
  auto p = r.At("pulling");
  EXPECT_EQ(Coin(p, "CoinAhead")["pulledTo"], "Magnet");
  EXPECT_EQ(Coin(p, "CoinAhead")["parent"], "") << "off its segment while it flies";
  EXPECT_EQ(Coin(p, "CoinBehind")["pulledTo"], "Magnet");
  EXPECT_TRUE(Coin(p, "CoinHidden")["pulledTo"].is_null()) << "its model is still hidden";
  EXPECT_TRUE(Coin(p, "CoinFar")["pulledTo"].is_null()) << "out of reach";
  auto a = r.At("arrived");
  EXPECT_EQ(a["Modules"]["coinPlayer"], 2);
  for (const char* n : {"CoinAhead", "CoinBehind"}) {
    auto c = Coin(a, n);
    EXPECT_FALSE(c["active"].get<bool>()) << n;
    EXPECT_EQ(c["parent"], "Coins") << n << " back under its segment";
    EXPECT_FALSE(c["startNow"].get<bool>()) << n << " reset for its next laying";
    EXPECT_TRUE(c["pulledTo"].is_null()) << n;
  }
  EXPECT_TRUE(Coin(a, "CoinHidden")["active"].get<bool>());
  auto v = r.At("revealed");
  EXPECT_EQ(v["Modules"]["coinPlayer"], 3);
  EXPECT_FALSE(Coin(v, "CoinHidden")["active"].get<bool>());
  EXPECT_TRUE(Coin(v, "CoinFar")["active"].get<bool>());
}

TEST(Magnet, WithTheHoverboardToOnlyTheMagnetPulls) {
  auto both = RunHeadless("flat",
                          std::string(kMagnetOn) +
                              "0.5 set useSkis true\n0.5 call @Hero/SkisMagnet.SetActive true\n"
                              "0.65 dump pulling\n",
                          0.7);
  ASSERT_EQ(both.exitCode, 0);
  EXPECT_EQ(Coin(both.At("pulling"), "CoinBehind")["pulledTo"], "Magnet");
  // The hoverboard alone pulls the coin behind and below the hero, towards the hero.
  auto board = RunHeadless("flat",
                           "0 set gameGuide \"NO\"\n0.5 set useSkis true\n"
                           "0.5 call @Hero/SkisMagnet.SetActive true\n"
                           "0.5 call @Coins/CoinHidden/Model.SetActive true\n0.65 dump pulling\n",
                           0.7);
  ASSERT_EQ(board.exitCode, 0);
  auto p = board.At("pulling");
  EXPECT_EQ(Coin(p, "CoinBehind")["pulledTo"], "Hero");
  EXPECT_TRUE(Coin(p, "CoinHidden")["pulledTo"].is_null()) << "ahead of the hero";
}

TEST(Magnet, ACoinStillFlyingAtGameOverIsLostUncounted) {
  // A slow attractor, so the coin is still on its way when the run ends.
  auto r = RunHeadless("flat",
                       "0 set gameGuide \"NO\"\n0.4 call @Hero/Magnet.SetActive true\n"
                       "0.5 set useMagnet true\n0.52 set statusGame StatusGame.over\n"
                       "0.6 dump over\n",
                       0.7);
  ASSERT_EQ(r.exitCode, 0);
  auto o = r.At("over");
  EXPECT_EQ(o["Modules"]["coinPlayer"], 0);
  auto c = Coin(o, "CoinAhead");
  EXPECT_FALSE(c["active"].get<bool>());
  EXPECT_EQ(c["parent"], "Coins");
}

TEST(Magnet, TheHerosMagnetPickupShowsItsPanelPullsAndEndsWithIt) {
  // The whole path: the hero's pickup attaches the magnet model and opens the timer panel;
  // when the panel's second is out it closes and the hero takes the magnet off.
  auto r = RunHeadless(
      "flat",
      "0 set gameGuide \"NO\"\n0 set totalHeadStart 0\n0 set totalScoreBooster 0\n"
      "0 set timeUseMagnet [1,1]\n0.5 call hero.RunFunctionItem TypeItems.magnet 0 false\n"
      "0.6 dump on\n1.3 dump pulled\n1.9 dump off\n",
      2.0);
  ASSERT_EQ(r.exitCode, 0);
  auto on = r.At("on");
  EXPECT_TRUE(on["Modules"]["useMagnet"].get<bool>());
  ASSERT_EQ(on["panels"].size(), 1u);
  EXPECT_EQ(on["panels"][0]["kind"], 3);
  EXPECT_EQ(on["panels"][0]["slot"], 0);
  EXPECT_EQ(Coin(on, "CoinAhead")["pulledTo"], "Magnet");
  EXPECT_EQ(r.Get("pulled", "Modules", "coinPlayer"), 2);
  auto off = r.At("off");
  EXPECT_TRUE(off["panels"].empty());
  EXPECT_FALSE(off["Modules"]["useMagnet"].get<bool>()) << "the panel ended the magnet";
}

TEST(Magnet, CoinsFlyingToAMagnetThatIsTakenOffAreDumpedWithoutIt) {
  // The magnet ends while coins are on their way to the model the hero wore: the coins lose
  // their target, and a snapshot in that very frame names none.
  // A snapshot every frame: frames without a physics step come between the removal and the
  // coins' next step.
  std::string script =
      "0 set gameGuide \"NO\"\n0.5 call hero.RunFunctionItem TypeItems.magnet 0 false\n"
      "0.6 dump flying\n0.6 call hero.RemoveMagnetItem true\n";
  std::vector<std::string> labels;
  for (int i = 1; i <= 8; ++i) {
    labels.push_back("f" + std::to_string(i));
    script += std::to_string(0.6 + i / 60.0) + " dump " + labels.back() + "\n";
  }
  auto r = RunHeadless("flat", script, 0.8);
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_EQ(Coin(r.At("flying"), "CoinAhead")["pulledTo"], "Magnet");
  for (const std::string& label : labels) {
    auto d = r.At(label);
    EXPECT_FALSE(d["Modules"]["useMagnet"].get<bool>()) << label;
    for (auto& c : test::Field(d, "dump", "coins"))
      EXPECT_TRUE(c["pulledTo"].is_null()) << label << " " << c["name"];
  }
}

// The sneaker and hoverboard attractors, on a hand-built world: which coins they take.
struct LaneWorld {
  std::unique_ptr<World> world;
  GameObject* hero = nullptr;
  MagnetController* magnet = nullptr;
  LaneWorld(TypeMagnet type) {
    game::RegisterGameTypes();
    Modules::ResetStatics();
    world = std::make_unique<World>(1);
    Modules::world = world.get();
    Modules::statusGame = StatusGame::play;
    hero = world->CreateObject("Hero");
    hero->transform().setPosition({0.0f, 1.0f, 0.0f});
    Modules::mainCharacter = hero;
    GameObject* m = world->CreateObject("Shoes", hero);
    magnet = m->AddComponent<MagnetController>();
    magnet->typeMagnet = type;
  }
  ~LaneWorld() {
    Modules::world = nullptr;
    world.reset();
    Modules::ResetStatics();
  }
  GameObject* AddCoin(Vec3 at) {
    GameObject* seg = world->CreateObject("Segment");
    GameObject* c = world->CreateObject("Coin", seg);
    c->transform().setPosition(at);
    c->AddComponent<BoxCollider>()->isTrigger = true;
    c->AddComponent<ItemInformation>();
    world->CreateObject("Model", c);
    return c;
  }
};

TEST(Magnet, SneakersAndHoverboardTakeOnlyCoinsJumpedOverInTheLane) {
  struct Case {
    Vec3 at;
    bool pulled;
  } cases[] = {{{0.0f, 0.0f, -2.0f}, true},  {{0.5f, 0.0f, -2.0f}, true},
               {{0.6f, 0.0f, -2.0f}, false}, {{0.0f, 1.0f, -2.0f}, false},
               {{0.0f, 0.0f, 2.0f}, false},  {{0.0f, 0.0f, 0.0f}, false}};
  for (TypeMagnet type : {TypeMagnet::sneaker, TypeMagnet::hoverboard}) {
    LaneWorld w(type);
    std::vector<GameObject*> coins;
    for (const Case& c : cases) coins.push_back(w.AddCoin(c.at));
    for (int i = 0; i < 8; ++i) w.world->Step(0.02f);
    for (size_t i = 0; i < coins.size(); ++i) {
      bool pulled = coins[i]->GetComponent<MoveToMagnet>() != nullptr || !coins[i]->activeSelf();
      EXPECT_EQ(pulled, cases[i].pulled) << "type " << static_cast<int>(type) << " case " << i;
    }
    // The magnet in use silences both; the sneakers silence the hoverboard.
    LaneWorld quiet(type);
    Modules::useMagnet = true;
    GameObject* c = quiet.AddCoin(cases[0].at);
    for (int i = 0; i < 8; ++i) quiet.world->Step(0.02f);
    EXPECT_EQ(c->GetComponent<MoveToMagnet>(), nullptr);
  }
}

TEST(Magnet, ALongFlightStepStillArrives) {
  LaneWorld w(TypeMagnet::magnet);
  w.magnet->speedMove = 0.7f;  // longer than twice the arrival distance
  w.magnet->radiusEnd = 0.1f;
  GameObject* c = w.AddCoin({0.0f, 1.0f, 3.25f});
  for (int i = 0; i < 30; ++i) w.world->Step(0.02f);
  EXPECT_FALSE(c->activeSelf());
  EXPECT_EQ(Modules::coinPlayer, 1);
}

}  // namespace
}  // namespace tz
