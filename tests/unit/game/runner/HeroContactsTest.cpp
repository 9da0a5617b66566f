// The hero's contacts, crashes and falls: the contact classification case by case, and
// scripted headless runs on small fixture segments for each outcome (crash kinds and their
// save-me delay, side bumps, stumbles and the chaser, wall rides, the hoverboard).
#include <gtest/gtest.h>

#include "engine/core/SceneLoader.h"
#include "engine/physics/Physics.h"
#include "game/core/Modules.h"
#include "game/runner/ContactSide.h"
#include "game/runner/HeroController.h"
#include "game/track/BarrierController.h"
#include "game/track/BarrierInformation.h"
#include "support/FlatScene.h"
#include "support/HeadlessRun.h"

namespace tz {
namespace {

using test::RunHeadless;
using test::RunPlace;
using test::RunResult;

// Runs a script on a scene from the hero fixtures with gameGuide switched off at time 0, because
// under the guide a stumble neither costs distance to the chaser nor stops the track. A test that
// wants the guide on has to call RunHeadless itself. Each script line is a time in seconds
// followed by a command.
RunResult RunFixture(const std::string& scene, const std::string& script, double seconds) {
  RunPlace place;
  place.fixtures = TZ_TEST_FIXTURE_DIR "/hero";
  return RunHeadless(place, scene, "0 set gameGuide \"NO\"\n" + script, seconds);
}

// A dump every `step` seconds from `from` to `to`, labelled "p<i>".
std::string Probes(double from, double to, double step) {
  std::string s;
  int i = 0;
  // The index, not the time, makes the labels unique. Adding 0.05 over and over gathers rounding
  // error, so without the 1e-9 slack the dump at `to` could be lost: Probes(1.0, 6.0, 0.05) has to
  // give 101 dumps, p0 to p100.
  for (double t = from; t <= to + 1e-9; t += step, ++i)
    s += std::to_string(t) + " dump p" + std::to_string(i) + "\n";
  return s;
}

// Picks the dumps made by Probes out of a run and keeps their order. The test is only that the
// label begins with "p", so a named dump in the same script must not start with that letter or it
// would be taken for a probe.
std::vector<nlohmann::json> ProbeDumps(const RunResult& r) {
  std::vector<nlohmann::json> out;
  for (auto& d : r.dumps)
    if (d["label"].get<std::string>().rfind("p", 0) == 0) out.push_back(d);
  return out;
}

int Status(const nlohmann::json& d) { return d["Modules"]["statusGame"].get<int>(); }
int Hero(const nlohmann::json& d, const char* f) { return d["hero"][f].get<int>(); }

// The dumps give statusGame as a plain number, so these two must stay equal to the values of
// StatusGame::play and StatusGame::over.
constexpr int kPlay = 2, kOver = 5;

// ---- the classification rules ------------------------------------------------------

TEST(ContactSide, TheRulesCaseByCase) {
  // The cases below hold pointers to these, so they must outlive the table. `normal` keeps the
  // defaults, and each of the others differs from it in one field.
  BarrierInformation normal, neverFall, alwaysFall, slow, wallLeft, wallRight;
  neverFall.typeBarrier = TypeBarrier::neverFall;
  alwaysFall.typeBarrier = TypeBarrier::alwaysFall;
  slow.typeBarrier = TypeBarrier::slowSpeed;
  wallLeft.isWallLeft = true;
  wallRight.isWallRight = true;
  using T = TypeCollider;
  struct Case {
    const char* what;
    Vec3 local;
    // Height of the contact point in the world. Its distance below `top` decides whether a touch
    // still counts as landing on the obstacle.
    float pointY;
    bool rolling;
    Vec3 obj;   // touched object's position (the hero's lane is x = 0)
    float top;  // the height of its top
    const BarrierInformation* info;
    T side;
    bool ground;
  };
  // Several rows come in pairs that enclose a threshold. With a top of 3, a point at 1.4 is 1.6
  // below it and gives front, while one at 1.6 is 1.4 below and gives bottom, so the limit lies
  // between 1.4 and 1.6. In the same way a local y of -0.2 is a front touch standing but underfoot
  // when rolling. When a threshold is changed on purpose, both rows of its pair need another look.
  const Case cases[] = {
      {"plain ground underfoot",
       {0, -0.5f, 0},
       0,
       false,
       {0, -0.5f, 0},
       0,
       nullptr,
       T::bottom,
       true},
      {"plain object ahead", {0.3f, 0, 0.5f}, 1, false, {0, 1, 5}, 2, nullptr, T::front, false},
      {"landing on a normal obstacle's top",
       {0, -0.5f, 0},
       3,
       false,
       {5, 1.5f, 0},
       3,
       &normal,
       T::bottom,
       true},
      {"1.6 below a normal obstacle's top is a crash",
       {0, -0.5f, 0},
       1.4f,
       false,
       {0, 1.5f, 2},
       3,
       &normal,
       T::front,
       false},
      {"1.4 below it is still its top",
       {0, -0.5f, 0},
       1.6f,
       false,
       {0, 1.5f, 2},
       3,
       &normal,
       T::bottom,
       true},
      {"1.6 below a never-fall obstacle's top is ground",
       {0, -0.5f, 0},
       1.4f,
       false,
       {0, 1.5f, 2},
       3,
       &neverFall,
       T::bottom,
       true},
      {"standing: -0.2 is a side or front touch",
       {0, -0.2f, 0.5f},
       0.6f,
       false,
       {0, 0.5f, 2},
       1,
       &normal,
       T::front,
       false},
      {"rolling: -0.2 is below the rolling threshold",
       {0, -0.2f, 0.5f},
       0.3f,
       true,
       {0, 0.5f, 2},
       1,
       &normal,
       T::bottom,
       true},
      {"left side, obstacle in another lane",
       {-0.5f, 0, 0},
       1,
       false,
       {-5, 1.5f, 0},
       3,
       &normal,
       T::left,
       false},
      {"right side, obstacle in another lane",
       {0.5f, 0, 0},
       1,
       false,
       {5, 1.5f, 0},
       3,
       &normal,
       T::right,
       false},
      {"side touch within 1.5 of the lane is head on",
       {-0.5f, 0, 0},
       1,
       false,
       {-1.4f, 1.5f, 2},
       3,
       &normal,
       T::front,
       false},
      {"just inside the side threshold is head on",
       {0.05f, 0, 0.5f},
       1,
       false,
       {3, 1.5f, 2},
       3,
       &normal,
       T::front,
       false},
      {"an object whose origin is behind the hero is ground",
       {0, 0, 0.5f},
       1,
       false,
       {3, 1.5f, -2},
       3,
       &normal,
       T::bottom,
       true},
      {"a never-fall obstacle in the lane straight ahead is ground",
       {0, 0, 0.5f},
       1,
       false,
       {0.5f, 0.5f, 3},
       1,
       &neverFall,
       T::bottom,
       true},
      {"a never-fall obstacle ahead in another lane is head on",
       {0, 0, 0.5f},
       1,
       false,
       {5, 0.5f, 3},
       1,
       &neverFall,
       T::front,
       false},
      {"slowing obstacle, from any side",
       {0, -0.5f, 0},
       3,
       false,
       {0, 1.5f, 0},
       3,
       &slow,
       T::slower,
       false},
      {"always-fall obstacle touched from above",
       {0, -0.5f, 0},
       3,
       false,
       {0, 1.5f, 0},
       3,
       &alwaysFall,
       T::front,
       false},
      {"a left wall touched head on is a left touch",
       {0, 0, 0.5f},
       1,
       false,
       {0, 1.5f, 2},
       3,
       &wallLeft,
       T::left,
       false},
      {"a right wall underfoot is a right touch",
       {0, -0.5f, 0},
       3,
       false,
       {5, 1.5f, 0},
       3,
       &wallRight,
       T::right,
       false},
      {"a side class is kept whatever the wall flags",
       {0.5f, 0, 0},
       1,
       false,
       {5, 1.5f, 0},
       3,
       &wallLeft,
       T::right,
       false},
  };
  for (const Case& c : cases) {
    ContactSide::Input in;
    in.hasPoint = true;
    in.local = c.local;
    in.pointY = c.pointY;
    in.rolling = c.rolling;
    in.objectPos = c.obj;
    in.objectTop = c.top;
    // With the hero at z 0 and his lane at x 0, the object positions in the table read directly as
    // distances: z -2 is 2 behind him, and x -1.4 is 1.4 from the lane and so within the 1.5 that
    // turns a side touch into a head-on one.
    in.heroZ = 0;
    in.laneX = 0;
    in.info = c.info;
    ContactSide::Result r = ContactSide::Classify(in);
    EXPECT_EQ(r.side, c.side) << c.what;
    EXPECT_EQ(r.ground, c.ground) << c.what;
  }
  // No contact point: head on before the obstacle data apply.
  ContactSide::Input none;
  none.info = nullptr;
  EXPECT_EQ(ContactSide::Classify(none).side, T::front);
  // The obstacle data are applied even without a point: the same empty input now ends as slower
  // instead of front.
  none.info = &slow;
  EXPECT_EQ(ContactSide::Classify(none).side, T::slower);
}

// ---- crashes -----------------------------------------------------------------------

TEST(HeroCrash, EachCrashKindWithItsSaveMeDelay) {
  struct Case {
    const char* scene;
    const char* swipe;
    int statusHero;  // fallA 7, fallB 8, fallC 9
    int clip;        // dieFront 57, dieBack 58, dieBackScene 59, dieCatch 60
    // Seconds from the crash until saveMeOffered turns true.
    double delay;
    // Expected distanceEnemy at the crash. It is 0 only when the chaser makes the catch.
    int distanceEnemy;
  };
  const Case cases[] = {
      {"hero_r1", "left", 7, 57, 1.0, 1},   // front
      {"hero_r1", "right", 7, 58, 1.0, 1},  // back
      {"hero_r2", "left", 8, 59, 2.0, 1},   // thrown back into the scenery
      {"hero_r2", "right", 9, 60, 3.0, 0},  // caught by the chaser
      {"hero_r3", "left", 7, 57, 1.0, 1},   // a low always-fall barrier
  };
  for (const Case& c : cases) {
    std::string where = std::string(c.scene) + " " + c.swipe;
    // The swipe chooses the lane and with it the obstacle that is met. The run goes on 0.1 s past
    // the last probe so that the dump at 6.0 is still made.
    auto r = RunFixture(c.scene,
                        std::string("0.3 swipe ") + c.swipe + "\n" + Probes(1.0, 6.0, 0.05), 6.1);
    ASSERT_EQ(r.exitCode, 0) << where;
    auto probes = ProbeDumps(r);
    size_t crash = 0;
    while (crash < probes.size() && Status(probes[crash]) != kOver) ++crash;
    // The assertion also guards the indexing below, since `crash` equals the size when no probe is
    // over.
    ASSERT_LT(crash, probes.size()) << where << ": no crash";
    const auto& d = probes[crash];
    EXPECT_EQ(Hero(d, "typeCollider"), 4) << where;  // front
    EXPECT_EQ(Hero(d, "statusHero"), c.statusHero) << where;
    EXPECT_EQ(Hero(d, "mesAniRunNow"), c.clip) << where;
    EXPECT_EQ(d["Modules"]["distanceEnemy"], c.distanceEnemy) << where;
    // This is the first probe that shows the crash, not the crash itself, which may lie up to one
    // probe step of 0.05 s earlier. The 0.1 s margins below absorb that. For a delay of 3.0 and t0
    // at 2.0, the offer must be absent before 4.9 and present after 5.1, and in between either is
    // accepted.
    double t0 = d["t"].get<double>();
    for (const auto& p : probes) {
      double t = p["t"].get<double>();
      if (t < t0 + c.delay - 0.1) {
        EXPECT_FALSE(p["hero"]["saveMeOffered"].get<bool>()) << where << " t=" << t;
      }
      // For the longest delay, 3.0, some probe passes this condition only if the crash shows
      // before about 2.9, as the probes end at 6.0. A fixture with a later crash would skip the
      // check without failing.
      if (t > t0 + c.delay + 0.1) {
        EXPECT_TRUE(p["hero"]["saveMeOffered"].get<bool>()) << where << " t=" << t;
      }
      if (t >= t0) {
        EXPECT_EQ(Status(p), kOver) << where;
      }
    }
  }
}

TEST(HeroCrash, ThingsThatAreNotCrashes) {
  // The never-fall ramp is run onto; a plain object without obstacle data does nothing.
  for (const char* scene : {"hero_r3", "hero_r4"}) {
    auto r = RunFixture(scene, "0.3 swipe right\n" + Probes(1.0, 3.0, 0.05), 3.1);
    double top = 0;
    for (const auto& p : ProbeDumps(r)) {
      EXPECT_EQ(Status(p), kPlay) << scene;
      top = std::max(top, p["hero"]["y"].get<double>());
    }
    // Only hero_r3 has the ramp. The height shows that the hero really met it, as staying in play
    // would also hold if he had missed it.
    if (std::string(scene) == "hero_r3") {
      EXPECT_GT(top, 0.5) << "the hero ran onto the ramp";
    }
  }
}

// The same swipe and scene as the first crash case, whose offer comes 1.0 s after the crash. Here
// the run is over as well, but by 4.0 the offer has still not been made.
TEST(HeroCrash, AnOnlineRaceLeavesWithoutTheOffer) {
  auto r =
      RunFixture("hero_r1", "0.3 swipe left\n0.6 set startViewOnline true\n4.0 dump late\n", 4.1);
  EXPECT_EQ(Status(r.At("late")), kOver);
  EXPECT_FALSE(r.Get("late", "hero", "saveMeOffered").get<bool>());
}

TEST(HeroCrash, TheStopOfAnOnlineRaceDropsThePendingOffer) {
  // The call at 1.8 has to fall after the crash and before the offer that is due 1.0 s later, or
  // there would be nothing pending to drop. Moving the obstacle in hero_r1 can break this timing.
  auto r = RunFixture("hero_r1", "0.3 swipe left\n1.8 call hero.SetStopGame\n4.0 dump late\n", 4.1);
  auto late = r.At("late");
  EXPECT_EQ(Status(late), 7);                // stop
  // This crash leaves fallA when it is not stopped, so the fallB here comes from SetStopGame.
  EXPECT_EQ(Hero(late, "statusHero"), 8);    // fallB
  EXPECT_EQ(Hero(late, "mesAniRunNow"), 1);  // idleMenu
  EXPECT_FALSE(late["hero"]["saveMeOffered"].get<bool>());
}

// ---- stumbles and the chaser ---------------------------------------------------------

TEST(HeroStumble, ASideBumpPushesBackAndBringsTheChaserCloser) {
  // The distance is set to 2 first so that the bump has a step to take away. Without it the same
  // bump ends the run as a catch. The bump comes between 0.6 and 0.85, so its five seconds end
  // between 5.6 and 5.85: the dump at 5.0 must still show 1, the one at 6.0 must show 2 again.
  auto r = RunFixture("hero_walls",
                      "0.5 set distanceEnemy 2\n0.6 swipe left\n0.85 dump bump\n1.6 dump back\n"
                      "5.0 dump near\n6.0 dump far\n",
                      6.1);
  auto bump = r.At("bump");
  EXPECT_EQ(Hero(bump, "typeCollider"), 3);  // left
  EXPECT_TRUE(bump["hero"]["mesStartBack"].get<bool>());
  EXPECT_EQ(bump["Modules"]["distanceEnemy"], 1);
  EXPECT_EQ(bump["Modules"]["speedAddMoreUse"], 0.0) << "the track stands still";
  auto back = r.At("back");
  EXPECT_NEAR(back["hero"]["x"].get<double>(), 0.0, 1e-3);
  EXPECT_EQ(Hero(back, "numberLaneOld"), 0);
  EXPECT_EQ(back["Modules"]["speedAddMoreUse"], 1.0);
  EXPECT_EQ(Status(back), kPlay);
  EXPECT_EQ(r.Get("near", "Modules", "distanceEnemy"), 1);
  EXPECT_EQ(r.Get("far", "Modules", "distanceEnemy"), 2) << "5 s after the stumble";
}

TEST(HeroStumble, TwoStumblesWithinFiveSecondsAreACatch) {
  struct Case {
    double second;
    bool caught;
  };
  // The second swipe comes 1.7 s after the first in one case and 6.2 s in the other. In the first
  // case the distance is still 1 and drops to 0, a catch. In the second it has gone back to 2, so
  // the stumble only brings it to 1.
  for (Case c : {Case{2.3, true}, Case{6.8, false}}) {
    auto r = RunFixture("hero_walls",
                        "0.5 set distanceEnemy 2\n0.6 swipe left\n" + std::to_string(c.second) +
                            " swipe left\n" + std::to_string(c.second + 0.5) + " dump after\n",
                        c.second + 0.6);
    auto a = r.At("after");
    if (c.caught) {
      EXPECT_EQ(Status(a), kOver) << c.second;
      EXPECT_EQ(Hero(a, "statusHero"), 9) << c.second;  // fallC
      EXPECT_EQ(a["Modules"]["distanceEnemy"], 0);
    } else {
      EXPECT_EQ(Status(a), kPlay) << c.second;
      EXPECT_EQ(a["Modules"]["distanceEnemy"], 1);
    }
  }
}

TEST(HeroStumble, AStumbleInTheFirstFiveSecondsOfARunIsACatch) {
  // No line raises distanceEnemy here, so the chaser is still close from the start of the run and
  // a single bump is enough.
  auto r = RunFixture("hero_walls", "0.6 swipe left\n1.0 dump a\n", 1.1);
  EXPECT_EQ(Status(r.At("a")), kOver);
  EXPECT_EQ(Hero(r.At("a"), "statusHero"), 9);
}

TEST(HeroStumble, TheGuideIgnoresStumbles) {
  // Calls RunHeadless directly, since RunFixture would turn the guide off.
  RunPlace place;
  place.fixtures = TZ_TEST_FIXTURE_DIR "/hero";
  auto r = RunHeadless(place, "hero_walls", "0.6 swipe left\n0.8 dump a\n1.5 dump b\n", 1.6);
  auto a = r.At("a");
  EXPECT_EQ(a["Modules"]["gameGuide"], "YES");
  EXPECT_EQ(Hero(a, "typeCollider"), 3);
  // The touch is still classified as a left one, but the distance stays at 1 and the track keeps
  // its speed, where the same bump without the guide is a catch.
  EXPECT_EQ(a["Modules"]["distanceEnemy"], 1);
  EXPECT_EQ(a["Modules"]["speedAddMoreUse"], 1.0);
  EXPECT_EQ(Status(r.At("b")), kPlay);
}

TEST(HeroStumble, ASlowingObstacleIsAStumbleWithoutPushBack) {
  auto r = RunFixture("hero_r4",
                      "0.5 set distanceEnemy 2\n0.6 swipe left\n" + Probes(1.0, 2.5, 0.05), 2.6);
  // The checks in the loop apply only to probes that show the slowing contact. This flag keeps the
  // test from passing when the hero never touches the obstacle.
  bool stumbled = false;
  for (const auto& p : ProbeDumps(r)) {
    EXPECT_EQ(Status(p), kPlay);
    if (Hero(p, "typeCollider") == 5) {  // slower
      stumbled = true;
      EXPECT_EQ(p["Modules"]["distanceEnemy"], 1);
      EXPECT_EQ(p["Modules"]["speedAddMoreUse"], 0.0);
      EXPECT_FALSE(p["hero"]["mesStartBack"].get<bool>());
    }
  }
  EXPECT_TRUE(stumbled);
}

// ---- the hoverboard -------------------------------------------------------------------

TEST(HeroHoverboard, RidesAWallThatSupportsIt) {
  // The board has to be on before the swipe into the wall, hence the double tap at 0.6. Starting
  // from a distance of 2 makes a stumble visible, as it would lower the value to 1.
  auto r = RunFixture(
      "hero_walls",
      "0.5 set distanceEnemy 2\n0.6 doubletap\n0.8 swipe right\n" + Probes(0.8, 2.0, 0.05), 2.1);
  bool rode = false;
  double top = 0;
  for (const auto& p : ProbeDumps(r)) {
    // The value is 2 while the hero rides the wall and 0 once the ride has ended.
    if (Hero(p, "handleJumpSkisWall") == 2) rode = true;
    top = std::max(top, p["hero"]["y"].get<double>());
    EXPECT_EQ(p["Modules"]["distanceEnemy"], 2) << "a wall ride is no stumble";
  }
  EXPECT_TRUE(rode);
  EXPECT_GT(top, 2.0);
  // No script line asks for this dump; the run supplies it under the label "end", which ProbeDumps
  // leaves out because it does not begin with "p".
  auto end = r.At("end");
  EXPECT_EQ(Hero(end, "handleJumpSkisWall"), 0);
  EXPECT_NEAR(end["hero"]["x"].get<double>(), 0.0, 1e-3) << "pushed back at the apex";
  EXPECT_EQ(Status(end), kPlay);
}

TEST(HeroHoverboard, ARollDuringAWallRidePushesBack) {
  auto r = RunFixture("hero_walls",
                      "0.5 set distanceEnemy 2\n0.6 doubletap\n0.8 swipe right\n1.05 dump riding\n"
                      "1.1 swipe down\n1.12 dump rolled\n1.8 dump after\n",
                      1.9);
  EXPECT_EQ(Hero(r.At("riding"), "handleJumpSkisWall"), 2);
  // Shows that the ride alone starts no push-back, so the one seen at 1.12 comes from the swipe
  // down at 1.1.
  EXPECT_FALSE(r.Get("riding", "hero", "mesStartBack").get<bool>());
  auto rolled = r.At("rolled");
  EXPECT_TRUE(rolled["hero"]["mesStartBack"].get<bool>());
  EXPECT_TRUE(rolled["hero"]["isDown"].get<bool>());
  auto after = r.At("after");
  EXPECT_NEAR(after["hero"]["x"].get<double>(), 0.0, 1e-3);
  EXPECT_EQ(Hero(after, "handleJumpSkisWall"), 0);
  EXPECT_EQ(Status(after), kPlay);
}

TEST(HeroHoverboard, AbsorbsAHeadOnCrashAndClearsAround) {
  // There is no swipe: the obstacle stands in the hero's own lane.
  auto with = RunFixture("hero_r5", "0.6 doubletap\n0.7 dump on\n3.0 dump after\n", 3.1);
  auto on = with.At("on");
  EXPECT_TRUE(on["Modules"]["useSkis"].get<bool>());
  auto after = with.At("after");
  EXPECT_EQ(Status(after), kPlay);
  EXPECT_EQ(Hero(after, "typeCollider"), 1) << "standing on the ground again";
  EXPECT_FALSE(after["Modules"]["useSkis"].get<bool>()) << "the board is spent";
  EXPECT_EQ(after["Modules"]["distanceEnemy"], 2);
  // Compared with the count taken when the board was already on, so absorbing the crash must not
  // cost a further board.
  EXPECT_EQ(after["Modules"]["totalSkis"], on["Modules"]["totalSkis"]);
  // The control run: without the board the same obstacle ends the run, so the first half cannot
  // pass merely because nothing was hit.
  auto without = RunFixture("hero_r5", "3.0 dump after\n", 3.1);
  EXPECT_EQ(Status(without.At("after")), kOver);
}

TEST(HeroHoverboard, IsLostInsteadOfTheRunWhenTheChaserCatchesUp) {
  // The same bump as in AStumbleInTheFirstFiveSecondsOfARunIsACatch, with a board put on just
  // before. The catch then takes the board, the run goes on, and the chaser is back at distance 2.
  auto r = RunFixture("hero_walls", "0.5 doubletap\n0.6 swipe left\n1.0 dump a\n", 1.1);
  auto a = r.At("a");
  EXPECT_EQ(Status(a), kPlay);
  EXPECT_FALSE(a["Modules"]["useSkis"].get<bool>());
  EXPECT_EQ(a["Modules"]["distanceEnemy"], 2);
  EXPECT_EQ(Hero(a, "statusHero"), 1);
}

// ---- direct checks on a loaded scene --------------------------------------------------

class HeroContactScene : public test::FlatHeroScene {
 protected:
  // Builds an obstacle with default BarrierInformation, a normal one for the classification. The
  // box is one unit in size before scaling, so `at` is its centre and `scale` its full size: a
  // centre at y 1.5 with a height of 3 spans 0 to 3.
  GameObject* Obstacle(Vec3 at, Vec3 scale) {
    GameObject* g = world.CreateObject("Obstacle");
    g->setLayer(world.LayerFromName("QLV-Barrier"));
    g->transform().setPosition(at);
    g->transform().setLocalScale(scale);
    g->AddComponent<BoxCollider>();
    g->AddComponent<BarrierController>();
    g->AddComponent<BarrierInformation>();
    return g;
  }
  // Makes a collision by hand, so a test can call OnCollisionEnter without having to run the hero
  // into the obstacle.
  Collision HeadOn(GameObject* g) {
    Collision c;
    c.gameObject = g;
    c.collider = g->GetComponent<BoxCollider>();
    // For a hero at the origin the point lies 0.5 ahead and 1 up. On an obstacle 3 high that is 2
    // below the top, too far to count as landing on it, so the contact is head on.
    c.contacts.push_back({Vec3(0.3f, 1.0f, 0.5f), Vec3(0, 0, -1), nullptr, c.collider});
    return c;
  }
};

TEST_F(HeroContactScene, FlightsPassThroughObstacles) {
  GameObject* g = Obstacle({0, 1.5f, 2}, {2, 3, 2});
  world.Step(0.02f);
  // The flags are shared static state. Each is cleared again before the next is set, so every
  // flight is tested alone and the contact after the loop has none.
  for (bool* flag : {&Modules::useRocket, &Modules::useJumper, &Modules::useCable}) {
    *flag = true;
    hero->OnCollisionEnter(HeadOn(g));
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_EQ(hero->typeCollider, TypeCollider::front) << "still classified";
    *flag = false;
  }
  // The control: the same contact without a flight is a crash. It has to come last because it
  // takes the game out of play.
  hero->OnCollisionEnter(HeadOn(g));
  EXPECT_EQ(Modules::statusGame, StatusGame::over);
  EXPECT_EQ(hero->statusHero, StatusHero::fallA);  // the default crash kind: back
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::dieBack);
}

TEST_F(HeroContactScene, OutsidePlayAContactOnlyRecordsTheObject) {
  GameObject* g = Obstacle({0, 1.5f, 2}, {2, 3, 2});
  Modules::statusGame = StatusGame::menu;
  // A marker that a head-on contact would overwrite with front, so finding it unchanged shows that
  // nothing was classified.
  hero->typeCollider = TypeCollider::top;
  hero->OnCollisionEnter(HeadOn(g));
  EXPECT_EQ(hero->checkEnterExitCol, static_cast<int>(g->instanceId()));
  EXPECT_EQ(hero->typeCollider, TypeCollider::top);
  EXPECT_EQ(Modules::statusGame, StatusGame::menu);
}

TEST_F(HeroContactScene, PushedBackIntoACollectedObstacleIsACrash) {
  // A bump collects the obstacles around; the push-back then carries the hero into one.
  // A trigger, so that only the push-back's own check can find it.
  Obstacle({-2.5f, 1.5f, 0}, {1, 3, 4})->GetComponent<BoxCollider>()->isTrigger = true;
  world.Step(0.02f);
  // The hero stands at x -5 and his way back to oldPointBefore at x 0 crosses the obstacle, which
  // spans x -3 to -2.
  hero->transform().setPosition({-5, 0.02f, 0});
  hero->oldPointBefore = {0, 0, 0};
  // Must come before BackHero: it fills listCollCheck, the list the push-back checks against. The
  // size assertion stops the test here if the obstacle was not collected.
  hero->GetCollWhenBack();
  ASSERT_EQ(hero->listCollCheck.size(), 1u);
  hero->BackHero(1.0f);
  // At most 120 steps of 0.02 s, 2.4 s in all, so a push-back that never hits anything fails the
  // checks below instead of looping for ever.
  for (int i = 0; i < 120 && Modules::statusGame == StatusGame::play; ++i) world.Step(0.02f);
  EXPECT_EQ(Modules::statusGame, StatusGame::over);
  EXPECT_EQ(hero->statusHero, StatusHero::fallB);
  EXPECT_FALSE(hero->mesStartBack) << "the push-back stops";
  // The obstacle ends at x -2, so the hero was stopped at or before its far side and did not reach
  // the lane at 0.
  EXPECT_LT(hero->transform().position().x, -1.9f);
  EXPECT_NEAR(hero->cameraTimeFollow, 0.01f, 1e-6);
}

TEST_F(HeroContactScene, ASecondCrashReplacesThePendingOffer) {
  // A front crash makes its offer after 1.0 s, a catch after 3.0 s. The second crash comes at 0.8,
  // so the first offer would be due at 1.0 and the second is due at 3.8. The check at 2.8 must
  // find none and the one at 4.0 must find it.
  hero->ColliderWithBarrier(TypeFalling::front);
  for (int i = 0; i < 40; ++i) world.Step(0.02f);  // 0.8 s
  hero->ColliderWithBarrier(TypeFalling::policeCatch);
  for (int i = 0; i < 100; ++i) world.Step(0.02f);  // 2.0 s: the first offer would be due
  EXPECT_FALSE(hero->saveMeOffered);
  for (int i = 0; i < 60; ++i) world.Step(0.02f);
  EXPECT_TRUE(hero->saveMeOffered);
  Modules::statusGame = StatusGame::stop;
  hero->saveMeOffered = false;
  hero->ColliderWithBarrier(TypeFalling::front);
  EXPECT_EQ(Modules::statusGame, StatusGame::stop) << "a crash after the stop is ignored";
}

TEST_F(HeroContactScene, TheCrackedGlassShowsOnceAfterABackwardsCrash) {
  GameObject* glass = world.CreateObject("CrackGlass");
  glass->SetActive(false);
  Modules::panelCrackGlass = glass;
  hero->ColliderWithBarrier(TypeFalling::backScene);
  world.Step(0.02f);
  EXPECT_FALSE(glass->activeSelf()) << "not while the crash clip plays";
  // 2.4 s of steps are ample, as at speed 3 the clip takes only 0.8 s.
  for (int i = 0; i < 120; ++i) world.Step(0.02f);  // the 2.4 s clip at speed 3
  EXPECT_TRUE(glass->activeSelf());
  EXPECT_LT(hero->cameraTimeFollow, 0.0f) << "the camera's follow time is back to its own";
}

TEST_F(HeroContactScene, AMagnetEndingDuringTheCrashClipLeavesIt) {
  // The magnet's panel was closing when the hero crashed: its end comes during the crash clip,
  // which must still run out and show the cracked glass.
  GameObject* glass = world.CreateObject("CrackGlass");
  glass->SetActive(false);
  Modules::panelCrackGlass = glass;
  hero->RunFunctionItem(TypeItems::magnet, 0.0f, false);
  world.Step(0.02f);
  hero->ColliderWithBarrier(TypeFalling::backScene);
  world.Step(0.02f);
  // Read after a step, when the crash clip is already the current one, and compared again once the
  // magnet has ended.
  TypeAniRun crash = hero->mesAniRunNow;
  // Ending the magnet must not put a running clip in place of the crash clip, or the clip would
  // not run out and the glass would stay hidden.
  hero->RemoveMagnetItem(true);
  EXPECT_EQ(hero->mesAniRunNow, crash);
  for (int i = 0; i < 120; ++i) world.Step(0.02f);
  EXPECT_TRUE(glass->activeSelf());
}

TEST_F(HeroContactScene, ACrashOnTheBonusRoadDropsInstead) {
  Modules::useBonus = true;
  // A front crash on the normal road ends the run with fallA and the dieFront clip. On the bonus
  // road the same call plays dieBack, keeps the hero's status at run and moves the game to
  // bonusEffect.
  hero->ColliderWithBarrier(TypeFalling::front);
  EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect);
  EXPECT_TRUE(hero->overBonusRoad);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::dieBack);
  EXPECT_EQ(hero->statusHero, StatusHero::run);
}

TEST_F(HeroContactScene, TheGroundProbeLooksThroughObstaclesUnlessNeverDestroyed) {
  // A platform under the middle lane: destroyable obstacles are looked through, a
  // never-destroyed one is ground, and so is a terrain object without obstacle data.
  GameObject* g = Obstacle({0, -3, 0}, {4, 1, 4});
  // The ground's top is now at -10 and the platform's at -2.5, half a unit above each centre, so
  // the probe's result tells which of the two it found.
  world.Find("Ground")->transform().setPosition({0, -10.5f, 500});
  world.Step(0.02f);
  EXPECT_NEAR(hero->GetGroundNear(), -10.0f, 1e-3);
  // No step follows, so the probe has to read the flag afresh on each call.
  g->GetComponent<BarrierInformation>()->neverDestroy = true;
  EXPECT_NEAR(hero->GetGroundNear(), -2.5f, 1e-3);
}

}  // namespace
}  // namespace tz
