// The hero's power-ups: every item kind's effect on the registry, the multiplier, the flights,
// the hoverboard start and the pickups taken by contact on a fixture segment.
#include <gtest/gtest.h>

#include "engine/core/SceneLoader.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Modules.h"
#include "game/runner/CheckUseSkis.h"
#include "game/runner/HeroController.h"
#include "game/runner/PlaySparksSkis.h"
#include "game/runner/SkisController.h"
#include "game/track/BarrierController.h"
#include "game/track/BarrierInformation.h"
#include "game/track/ClearAroundHero.h"
#include "game/track/ItemInformation.h"
#include "game/track/PlayParticle.h"
#include "support/FlatScene.h"
#include "support/HeadlessRun.h"

namespace tz {
namespace {

using test::RunHeadless;
using test::RunPlace;

const char* kNoGuide = "0 set gameGuide \"NO\"\n";

int M(const nlohmann::json& d, const char* f) { return d["Modules"][f].get<int>(); }
// Reading as int would cut off the fraction and turn a speed factor of 1.5 into 1, so such fields
// go through this reader.
double Mf(const nlohmann::json& d, const char* f) { return d["Modules"][f].get<double>(); }
bool Mb(const nlohmann::json& d, const char* f) { return d["Modules"][f].get<bool>(); }

TEST(HeroItems, EachKindChangesTheRegistry) {
  struct Case {
    // The arguments are the item kind, an x position and a flag. For the score booster the flag
    // decides what grows: false adds one to the stock, true raises the multiplier at once.
    const char* call;   // arguments of hero.RunFunctionItem
    const char* field;  // registry field that changes
    int delta;
  };
  const Case cases[] = {
      {"TypeItems.coin 0 false", "coinPlayer", 1},
      {"TypeItems.key 0 false", "totalKey", 1},
      {"TypeItems.hoverboard 0 false", "totalSkis", 1},
      {"TypeItems.scoreBooster 0 false", "totalScoreBooster", 1},
      {"TypeItems.scoreBooster 0 true", "xPointPlayer", 1},
      {"TypeItems.headStart 0 false", "totalHeadStart", 1},
      {"TypeItems.mysteryBox 0 false", "totalMysteryBox", 1},
      {"TypeItems.xpoint 0 false", "xPointPlayer", 1},  // 1 doubled
      {"TypeItems.nextGate 0 false", "coinPlayer", 0},
  };
  for (const Case& c : cases) {
    // A fresh run for each case keeps one item's gain out of the next. The first dump and the call
    // share the time 0.5, so the dump has to be listed first to show the state before the item.
    auto r = RunHeadless("flat",
                         std::string(kNoGuide) + "0.5 dump before\n0.5 call hero.RunFunctionItem " +
                             c.call + "\n0.6 dump after\n",
                         0.7);
    ASSERT_EQ(r.exitCode, 0) << c.call;
    EXPECT_EQ(M(r.At("after"), c.field) - M(r.At("before"), c.field), c.delta) << c.call;
  }
  // The power-up flags.
  struct Flag {
    const char* call;
    const char* flag;
  };
  for (Flag f : {Flag{"TypeItems.sneaker", "usePower"}, Flag{"TypeItems.magnet", "useMagnet"},
                 Flag{"TypeItems.jetpack", "useRocket"}, Flag{"TypeItems.trampoline", "useJumper"},
                 Flag{"TypeItems.xpoint", "useXPoint"}, Flag{"TypeItems.hoverbike", "useCable"}}) {
    // The dump follows the call by only 0.05 s, so the flag is read while the effect still lasts.
    auto r = RunHeadless("flat",
                         std::string(kNoGuide) + "0.5 call hero.RunFunctionItem " + f.call +
                             " 0 false\n0.55 dump after\n",
                         0.6);
    EXPECT_TRUE(Mb(r.At("after"), f.flag)) << f.call;
  }
}

TEST(HeroItems, InventoryIsCappedAndSavedAtOnce) {
  // Three totals start at their caps of 10, 7 and 9999, so one more item must leave them
  // unchanged. The prefs hold text, hence the quoted numbers. The script does not set the key
  // total, so its saved text is compared with the live value.
  auto r = RunHeadless("flat",
                       std::string(kNoGuide) +
                           "0.3 set totalHeadStart 10\n0.3 set totalScoreBooster 7\n"
                           "0.3 set totalSkis 9999\n"
                           "0.5 call hero.RunFunctionItem TypeItems.headStart 0 false\n"
                           "0.5 call hero.RunFunctionItem TypeItems.scoreBooster 0 false\n"
                           "0.5 call hero.RunFunctionItem TypeItems.hoverboard 0 false\n"
                           "0.5 call hero.RunFunctionItem TypeItems.key 0 false\n"
                           "0.6 dump after\n",
                       0.7);
  auto a = r.At("after");
  EXPECT_EQ(M(a, "totalHeadStart"), 10);
  EXPECT_EQ(M(a, "totalScoreBooster"), 7);
  EXPECT_EQ(M(a, "totalSkis"), 9999);
  EXPECT_EQ(a["prefs"]["SaveHeadStart"], "10");
  EXPECT_EQ(a["prefs"]["SaveSkis"], "9999");
  EXPECT_EQ(a["prefs"]["SaveKey"], std::to_string(M(a, "totalKey")));
}

TEST(HeroItems, TheMultiplierDoublesOnceAndComesBack) {
  // The first pickup adds 3 to 3 and remembers that 3 in numberXpoint. The second adds nothing,
  // and the booster makes 6 into 7. Ending the effect takes the remembered 3 off again, 7 - 3 = 4,
  // rather than halving, so the booster's point survives. Ending it once more changes nothing.
  auto r = RunHeadless("flat",
                       std::string(kNoGuide) +
                           "0.3 set xPointPlayer 3\n"
                           "0.5 call hero.RunFunctionItem TypeItems.xpoint 0 false\n"
                           "0.6 dump doubled\n"
                           "0.7 call hero.RunFunctionItem TypeItems.xpoint 0 false\n"
                           "0.8 dump again\n"
                           "0.9 call hero.RunFunctionItem TypeItems.scoreBooster 0 true\n"
                           "1.0 dump boosted\n"
                           "1.1 call hero.RemoveXPointItem\n1.2 dump ended\n"
                           "1.3 call hero.RemoveXPointItem\n1.4 dump twice\n",
                       1.5);
  EXPECT_EQ(M(r.At("doubled"), "xPointPlayer"), 6);
  EXPECT_EQ(M(r.At("doubled"), "numberXpoint"), 3);
  EXPECT_EQ(M(r.At("again"), "xPointPlayer"), 6) << "a second pickup does not double again";
  EXPECT_EQ(M(r.At("boosted"), "xPointPlayer"), 7);
  EXPECT_EQ(M(r.At("ended"), "xPointPlayer"), 4);
  EXPECT_FALSE(Mb(r.At("ended"), "useXPoint"));
  EXPECT_EQ(M(r.At("twice"), "xPointPlayer"), 4);
}

TEST(HeroItems, ScriptArgumentsMustFitTheOperation) {
  // In order: a kind without its TypeItems prefix, text where a number is needed, and a call with
  // its last argument left out.
  for (const char* s : {"0.5 call hero.RunFunctionItem magnet 0 false\n",
                        "0.5 call hero.RunFunctionItem TypeItems.magnet \"far\" false\n",
                        "0.5 call hero.RunFunctionItem TypeItems.magnet 0\n"}) {
    auto r = RunHeadless("flat", std::string(kNoGuide) + s, 0.6);
    EXPECT_EQ(r.exitCode, 2) << s;
  }
}

// ---- flights --------------------------------------------------------------------------

// The jetpack's timer panel (5 to 10 s at level 0) holds the flight at its apex; when it is
// gone the hero falls and the flight ends.
TEST(HeroFlight, AJetpackRisesSnapsToThePickupsLaneAndHoldsAtTheApex) {
  // The longest panel runs out at 0.5 + 10 = 10.5 s, which leaves 2 s for the fall before the dump
  // at 12.5. At 4.0 even the shortest one, ending at 5.5, is still open, so the apex is certain to
  // be held.
  auto r = RunHeadless("flat",
                       std::string(kNoGuide) +
                           "0.5 call hero.RunFunctionItem TypeItems.jetpack 3.4 false\n"
                           "0.55 dump rising\n4.0 dump apex\n12.5 dump landed\n",
                       12.6);
  auto rising = r.At("rising");
  // A swipe needs about 0.2 s for one lane, but here x is exact after 0.05 s: the pickup puts the
  // hero in the lane at once instead of sliding it there.
  EXPECT_NEAR(rising["hero"]["x"].get<double>(), 5.0, 1e-4) << "3.4 is the right lane";
  EXPECT_EQ(M(rising, "distanceEnemy"), 2);
  EXPECT_DOUBLE_EQ(Mf(rising, "speedAddMoreUse"), 2.0);
  EXPECT_EQ(rising["hero"]["typeAniRun"], 6);  // runRocket
  auto apex = r.At("apex");
  EXPECT_NEAR(apex["hero"]["y"].get<double>(), 20.0, 1e-3);
  EXPECT_TRUE(apex["hero"]["mesStartJump"].get<bool>()) << "held at the apex";
  auto landed = r.At("landed");
  EXPECT_NEAR(landed["hero"]["y"].get<double>(), 0.0, 0.1);
  EXPECT_FALSE(Mb(landed, "useRocket"));
  EXPECT_DOUBLE_EQ(Mf(landed, "speedAddMoreUse"), 1.0);
  EXPECT_EQ(landed["hero"]["typeAniRun"], 2);
  EXPECT_EQ(landed["Modules"]["statusGame"], 2);
}

TEST(HeroFlight, ATrampolineHangsTwoSecondsAtTheTopThenFalls) {
  std::string s =
      std::string(kNoGuide) + "0.5 call hero.RunFunctionItem TypeItems.trampoline 0 false\n";
  // Samples the flight every 0.1 s from 0.5 to 6.5, so that the time spent at the top can be
  // measured from the heights.
  for (int i = 0; i <= 60; ++i)
    s += std::to_string(0.5 + i * 0.1) + " dump t" + std::to_string(i) + "\n";
  auto r = RunHeadless("flat", s, 6.6);
  double topFrom = -1, topTo = -1;
  for (int i = 0; i <= 60; ++i) {
    auto d = r.At("t" + std::to_string(i));
    double y = d["hero"]["y"].get<double>();
    // topFrom keeps the first sample at the top and topTo the last. Both use the time recorded in
    // the dump, not the one asked for in the script.
    if (y > 19.99) {
      if (topFrom < 0) topFrom = d["t"].get<double>();
      topTo = d["t"].get<double>();
    }
    // The sample t0 shares its time with the pickup and is left out. For as long as useJumper is
    // set, the speed factor has to stay at 1.5.
    if (i > 0 && Mb(d, "useJumper")) {
      EXPECT_DOUBLE_EQ(Mf(d, "speedAddMoreUse"), 1.5);
    }
  }
  ASSERT_GT(topFrom, 0) << "the rise reaches 20";
  // Sampling can miss up to one 0.1 s step of the hang, which the tolerance of 0.15 covers.
  EXPECT_NEAR(topTo - topFrom, 2.2, 0.15) << "2.0 s of trampoline hang and the common 0.2 s";
  auto end = r.At("t60");
  EXPECT_FALSE(Mb(end, "useJumper"));
  EXPECT_NEAR(end["hero"]["y"].get<double>(), 0.0, 0.1);
  EXPECT_DOUBLE_EQ(Mf(end, "speedAddMoreUse"), 1.0);
}

TEST(HeroFlight, AHeadStartEndsAJetpackSilently) {
  // The second item comes 0.3 s into the jetpack's rise. The speed factor must still be 2.0
  // afterwards: ending the jetpack puts it back to 1.0 on landing, and that reset must not be what
  // remains once the new flight has begun.
  auto r = RunHeadless("flat",
                       std::string(kNoGuide) +
                           "0.5 call hero.RunFunctionItem TypeItems.jetpack 0 false\n"
                           "0.8 call hero.RunFunctionItem TypeItems.hoverbike 0 false\n"
                           "0.85 dump both\n",
                       0.9);
  auto b = r.At("both");
  EXPECT_FALSE(Mb(b, "useRocket"));
  EXPECT_TRUE(Mb(b, "useCable"));
  EXPECT_EQ(b["hero"]["typeAniRun"], 8);  // runCable
  EXPECT_DOUBLE_EQ(Mf(b, "speedAddMoreUse"), 2.0);
}

// ---- the hoverboard start ---------------------------------------------------------------

TEST(HeroHoverboardStart, ADoubleTapStartsItOnlyWhenOwnedAndAllowed) {
  struct Case {
    const char* setup;
    bool started;
  };
  // The empty setup succeeds, so the scene starts with at least one board and nothing in the way.
  // The other cases each spoil one condition: no board left, a jetpack in use, or the bonus in
  // use. A refused start must not cost a board.
  const Case cases[] = {
      {"", true},
      {"0.3 set totalSkis 0\n", false},
      {"0.3 set useRocket true\n", false},
      {"0.3 set useBonus true\n", false},
  };
  for (const Case& c : cases) {
    auto r = RunHeadless(
        "flat",
        std::string(kNoGuide) + c.setup + "0.4 dump before\n0.5 doubletap\n0.6 dump after\n", 0.7);
    auto b = r.At("before"), a = r.At("after");
    EXPECT_EQ(Mb(a, "useSkis"), c.started) << c.setup;
    EXPECT_EQ(M(b, "totalSkis") - M(a, "totalSkis"), c.started ? 1 : 0) << c.setup;
    if (c.started) {
      EXPECT_EQ(a["prefs"]["SaveSkis"], std::to_string(M(a, "totalSkis")));
      EXPECT_EQ(a["hero"]["typeAniRun"], 4);  // runSkis
    }
  }
}

TEST(HeroHoverboardStart, TheGuideWaitsForTheRollStep) {
  // Neither script here turns the guide off. At step 0 the double tap is refused and the step does
  // not move.
  auto early = RunHeadless("flat", "0.5 doubletap\n0.6 dump a\n", 0.7);
  EXPECT_FALSE(Mb(early.At("a"), "useSkis"));
  EXPECT_EQ(M(early.At("a"), "stepGuide"), 0);
  // At step 4 the same double tap is accepted. It completes the guide as well: the step goes to 5
  // and gameGuide becomes NO.
  auto atRoll = RunHeadless(
      "flat", "0.3 set stepGuide 4\n0.3 set totalHeadStart 0\n0.5 doubletap\n0.6 dump a\n", 0.7);
  auto a = atRoll.At("a");
  EXPECT_TRUE(Mb(a, "useSkis"));
  EXPECT_EQ(M(a, "stepGuide"), 5);
  EXPECT_EQ(a["Modules"]["gameGuide"], "NO");
}

// ---- pickups by contact -------------------------------------------------------------------

TEST(HeroPickup, TakenByTouchOnAFixtureSegment) {
  RunPlace place;
  place.fixtures = TZ_TEST_FIXTURE_DIR "/hero";
  // Lane 0 holds a coin, a coin not revealed yet, a key, a mystery box and a gate marker.
  auto straight = RunHeadless(place, "hero_pickups",
                              std::string(kNoGuide) + "0.5 dump before\n2.8 dump after\n", 2.9);
  auto b = straight.At("before"), a = straight.At("after");
  // Coins and boxes are compared as plain totals, keys as a difference from the first dump. The
  // status of 2 afterwards shows that touching the gate marker did not end the run.
  EXPECT_EQ(M(a, "coinPlayer"), 1) << "the hidden coin is not taken";
  EXPECT_EQ(M(a, "totalKey") - M(b, "totalKey"), 1);
  EXPECT_EQ(M(a, "totalMysteryBox"), 1);
  EXPECT_EQ(a["Modules"]["statusGame"], 2);
  // Lane 1 holds a trampoline: the hero is moved onto it and thrown up.
  auto right = RunHeadless(place, "hero_pickups",
                           std::string(kNoGuide) + "0.5 swipe right\n2.5 dump up\n", 2.6);
  auto u = right.At("up");
  EXPECT_TRUE(Mb(u, "useJumper"));
  EXPECT_GT(u["hero"]["y"].get<double>(), 5.0);
  EXPECT_EQ(M(u, "distanceEnemy"), 2);
}

// ---- direct checks on a loaded scene --------------------------------------------------------

class HeroItemScene : public test::FlatHeroScene {
 protected:
  // Makes a bare object with a box collider. The caller adds the component that turns it into an
  // obstacle or an item.
  GameObject* Thing(const char* name, Vec3 at, bool trigger) {
    GameObject* g = world.CreateObject(name);
    g->transform().setPosition(at);
    g->AddComponent<BoxCollider>()->isTrigger = trigger;
    return g;
  }
};

TEST_F(HeroItemScene, ClearingAroundTheHeroSparesFarNeverDestroyAndMarkers) {
  struct Case {
    const char* name;
    Vec3 at;
    int kind;  // 0 obstacle, 1 never-destroy obstacle, 2 pickup, 3 gate marker, 4 tunnel marker
    bool cleared;
  };
  // The far entries at 85 and 90 lie outside the 78 unit range worked out below. The obstacle at z
  // = -5 shows that the range also reaches behind the hero and to the side. The never-destroy
  // obstacle and the two markers are well inside it and must stay because of what they are.
  const Case cases[] = {
      {"near obstacle", {0, 1, 20}, 0, true}, {"obstacle beside", {-5, 1, -5}, 0, true},
      {"far obstacle", {0, 1, 90}, 0, false}, {"never destroyed", {5, 1, 10}, 1, false},
      {"coin", {0, 1, 30}, 2, true},          {"far coin", {0, 1, 85}, 2, false},
      {"gate", {0, 1, 10}, 3, false},         {"tunnel start", {0, 1, 12}, 4, false},
  };
  std::vector<GameObject*> made;
  for (const Case& c : cases) {
    // Pickups and markers, kinds 2 and up, get trigger colliders; obstacles get solid ones.
    GameObject* g = Thing(c.name, c.at, c.kind >= 2);
    if (c.kind <= 1) {
      auto* b = g->AddComponent<BarrierController>();
      // Set by hand so that the check after the clearing can see it drop to false on what was
      // cleared and stay true on the rest.
      b->startNow = true;
      g->AddComponent<BarrierInformation>()->neverDestroy = c.kind == 1;
    } else {
      auto* item = g->AddComponent<ItemInformation>();
      item->startNow = true;
      item->typeItem = c.kind == 2 ? TypeItems::coin
                                   : (c.kind == 3 ? TypeItems::nextGate : TypeItems::startTunner);
    }
    made.push_back(g);
  }
  world.Step(0.02f);
  // At the starting speed 0.78 the range is 100 x 0.78 = 78 units. (The scene's own coins
  // near the hero go too.)
  EXPECT_GE(ClearAroundHero::Clear(world, hero->transform().position(),
                                   Modules::rangeReborn * Modules::speedGame),
            3);
  for (size_t i = 0; i < made.size(); ++i) {
    EXPECT_EQ(!made[i]->activeSelf(), cases[i].cleared) << cases[i].name;
    if (auto* b = made[i]->GetComponent<BarrierController>()) {
      EXPECT_EQ(b->startNow, !cases[i].cleared) << cases[i].name;
    }
    if (auto* item = made[i]->GetComponent<ItemInformation>()) {
      EXPECT_EQ(item->startNow, !cases[i].cleared) << cases[i].name;
    }
  }
}

TEST_F(HeroItemScene, AttachedModelsComeAndGoByName) {
  // The hero's model has a left foot of its own; without a model the test makes one.
  GameObject* bone = Modules::GetChildGameObject(hero->gameObject(), "Foot_L");
  if (!bone) bone = world.CreateObject("Foot_L", hero->gameObject());
  // The foot may already have children, so the checks count from this number and not from zero.
  size_t before = bone->children().size();
  GameObject* shoe = world.CreateObject("ShoeTemplate");
  shoe->AddComponent<ItemAddHero>()->setupItem.push_back(
      {"N01", "Foot_L", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}});
  // One template serves as both shoes and names the same bone, so a single pair adds two children
  // to Foot_L. Four more would mean that the second pickup had attached its own pair.
  Modules::itemShoeLeft = shoe;
  Modules::itemShoeRight = shoe;
  Modules::statusGame = StatusGame::play;
  hero->RunFunctionItem(TypeItems::sneaker, 0, false);
  hero->RunFunctionItem(TypeItems::sneaker, 0, false);
  EXPECT_TRUE(Modules::usePower);
  ASSERT_EQ(bone->children().size(), before + 2) << "a second pickup attaches no second pair";
  hero->RemovePowerItem();
  // The children are counted after a step, so the test does not ask for the shoes to be gone the
  // moment RemovePowerItem returns.
  world.Step(0.02f);
  EXPECT_FALSE(Modules::usePower);
  EXPECT_EQ(bone->children().size(), before);
}

TEST_F(HeroItemScene, TheBoardModelShowsOnlyWhenOwnedAndNotInUse) {
  GameObject* character = world.CreateObject("Character");
  GameObject* bone = world.CreateObject("BoneSkis", character);
  GameObject* mesh = world.CreateObject("BoardMesh", character);
  auto* check = character->AddComponent<CheckUseSkis>();
  check->boneControllSkis = bone;
  check->meshShowSkis = mesh;
  struct Case {
    int owned;
    bool attached;
    bool shown;
  };
  // An object named Skis under the bone stands for a board in use. The last case owns three boards
  // and still hides the model, so being in use outweighs being owned.
  for (Case c : {Case{1, false, true}, Case{0, false, false}, Case{3, true, false}}) {
    Modules::totalSkis = c.owned;
    GameObject* on = c.attached ? world.CreateObject("Skis", bone) : nullptr;
    world.Step(0.02f);
    EXPECT_EQ(mesh->activeSelf(), c.shown) << c.owned << " " << c.attached;
    // Removed at once, so that a board attached for one case cannot count as in use in another.
    if (on) world.DestroyImmediate(on);
  }
}

TEST_F(HeroItemScene, SparksPlayOnTheSideOfTheWall) {
  GameObject* board = world.CreateObject("Board");
  auto* left = world.CreateObject("Left", board)->AddComponent<ParticleSystem>();
  auto* right = world.CreateObject("Right", board)->AddComponent<ParticleSystem>();
  auto* sparks = board->AddComponent<PlaySparksSkis>();
  sparks->parLeft = left;
  sparks->parRight = right;
  // True picks the left side and false the right. The right system must still be silent after the
  // first call, which shows that one call does not start both.
  sparks->PlayParticle(true);
  EXPECT_TRUE(left->IsPlaying());
  EXPECT_FALSE(right->IsPlaying());
  sparks->PlayParticle(false);
  EXPECT_TRUE(right->IsPlaying());
}

}  // namespace
}  // namespace tz
