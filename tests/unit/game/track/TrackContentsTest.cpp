// Segment contents on small segments built in a headless world: arming by game status,
// distance, tutorial, flights and chance; the reset at once and spread over frames; driving
// obstacles with horn and lights; coin reveal and switch-off behind the hero; mission and
// challenge tokens; the clearing around the hero; pooled effects; the airborne trail on the
// ten-segment fixture track; the collapsing bonus-road tile touched through real contacts.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "game/GameTypes.h"
#include "game/core/Modules.h"
#include "game/track/BarrierController.h"
#include "game/track/BarrierInformation.h"
#include "game/track/BonusRoadDown.h"
#include "game/track/ClearAroundHero.h"
#include "game/track/CreatePoolTerrains.h"
#include "game/track/HighItemsController.h"
#include "game/track/ItemInformation.h"
#include "game/track/PlayParticle.h"
#include "game/track/TerrainController.h"
#include "game/track/TerrainInformation.h"

namespace tz {
namespace {

// One frame at 60 a second. Physics runs in its own steps of 0.02 s, so 60 frames carry fifty
// physics steps, and the two counts are not interchangeable in the tests below.
constexpr float kDt = 1.0f / 60.0f;

// A world with physics and the registry in a running state, and builders for contents.
struct Stage {
  std::unique_ptr<World> world;

  explicit Stage(uint64_t seed = 1) {
    game::RegisterGameTypes();
    // The Modules fields are static and outlive a test, so they are cleared here as well as in the
    // destructor. The values a stage needs are set after this call so that the reset cannot undo
    // them.
    Modules::ResetStatics();
    world = std::make_unique<World>(seed);
    Modules::world = world.get();
    PhysicsWorld::Of(*world).setGravity({0, -40, 0});
    Modules::gameGuide = "NO";
    Modules::statusGame = StatusGame::play;
  }
  ~Stage() {
    // The destructor body runs before the members are destroyed, so the shared raw pointer is
    // cleared while the world still exists and is not left pointing at a freed one.
    Modules::world = nullptr;
    Modules::ResetStatics();
  }

  // A segment centred at z with the four content parents.
  TerrainInformation* Segment(float z, float length = 40.0f) {
    GameObject* s = world->CreateObject("Segment");
    s->transform().setPosition({0, 0, z});
    auto* info = s->AddComponent<TerrainInformation>();
    info->lengthTerrain = length;
    // The parents start empty. Tests hang contents under them first and then call GetStart, which
    // records the contents and their local positions for Restart to put back.
    info->containDisplays = world->CreateObject("Displays", s);
    info->containInsteads = world->CreateObject("Insteads", s);
    info->coinDisplays = world->CreateObject("Coins", s);
    info->coinInsteads = world->CreateObject("CoinsInstead", s);
    return info;
  }
  // Coins sit one level deeper than other contents: indexing takes the children of a group, so a
  // coin belongs under a group and not directly under the coin parent.
  GameObject* Group(GameObject* coins) { return world->CreateObject("Group", coins); }

  // Places an obstacle by its centre: with length 2 and local z 6 the near end is at 5. The
  // default of 100 percent takes chance out of the decision.
  BarrierController* Barrier(GameObject* parent, Vec3 local, float length, int percent = 100) {
    GameObject* g = world->CreateObject("Barrier", parent);
    g->transform().setLocalPosition(local);
    auto* b = g->AddComponent<BarrierController>();
    b->lengthBarrier = length;
    b->percentShow = percent;
    GameObject* col = world->CreateObject("Box", g);
    // A box 2 high centred at 1 stands from 0 to 2 above the obstacle's origin. It sits on a
    // child, so BarrierInformation has to name the obstacle it belongs to.
    col->transform().setLocalPosition({0, 1, 0});
    col->AddComponent<BoxCollider>()->size = {3, 2, length};
    col->AddComponent<BarrierInformation>()->parentBarrier = g;
    return b;
  }
  // Builds a pickup as a trigger with its mesh on a child, so the visible part can be turned
  // without turning the object that holds the collider.
  ItemInformation* Item(GameObject* parent, Vec3 local, TypeItems type, int percent = 100) {
    GameObject* g = world->CreateObject("Item", parent);
    g->transform().setLocalPosition(local);
    auto* box = g->AddComponent<BoxCollider>();
    box->isTrigger = true;
    auto* info = g->AddComponent<ItemInformation>();
    info->typeItem = type;
    info->percentShow = percent;
    GameObject* model = world->CreateObject("Model", g);
    model->AddComponent<MeshRenderer>();
    return info;
  }
  ItemInformation* Coin(GameObject* group, Vec3 local) {
    return Item(group, local, TypeItems::coin);
  }
  void Steps(int frames) {
    for (int i = 0; i < frames; ++i) world->Step(kDt);
  }
};

// Reads the object's own switch and ignores its parents. A coin can be on and still invisible, so
// the coin tests ask Visible() as well.
bool On(const Component* c) { return c->gameObject()->activeSelf(); }

// Each case gets a fresh stage, sets the status before laying and reads the decision straight
// after Restart, without running a frame. The switch and startNow are checked together because a
// shown content must also be armed.
TEST(TrackContents, ArmingFollowsTheGameStatusAndTheDistanceAhead) {
  struct Case {
    const char* name;
    StatusGame status;
    bool useBonus;
    float nearEnd;  // of the obstacle; the pickup sits at the same z
    bool shows;
  };
  // Pause and over are tried at 50, farther than the 40 and 45 that show in other statuses, so it
  // is the status and not the distance that refuses them.
  const Case cases[] = {
      {"play, close", StatusGame::play, false, 5.0f, true},
      {"menu, near end at 30: too close", StatusGame::menu, false, 30.0f, false},
      {"menu, near end at 30.1: decided", StatusGame::menu, false, 30.1f, true},
      {"walk-in, close", StatusGame::start, false, 12.0f, false},
      {"scene flight, far", StatusGame::flyScene, false, 45.0f, true},
      {"bonus road running, close", StatusGame::bonusEffect, true, 5.0f, true},
      {"bonus effect without the road, close", StatusGame::bonusEffect, false, 5.0f, false},
      {"bonus effect without the road, far", StatusGame::bonusEffect, false, 40.0f, true},
      {"pause", StatusGame::pause, false, 50.0f, false},
      {"over", StatusGame::over, false, 50.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage s;
    Modules::statusGame = c.status;
    Modules::useBonus = c.useBonus;
    TerrainInformation* seg = s.Segment(0.0f);
    // The obstacle is placed by its centre, so half its length of 2 is added: a near end of 30
    // puts the centre at 31. The segment lies at 0, so local and world z agree.
    BarrierController* b = s.Barrier(seg->containDisplays, {0, 0, c.nearEnd + 1.0f}, 2.0f);
    ItemInformation* key = s.Item(seg->containDisplays, {5, 1, c.nearEnd}, TypeItems::key);
    // GetStart has to come first, since it fills the lists and origin points that Restart works
    // from. Restart(false) does the whole reset inside the call, while Restart(true) spreads it
    // over later frames.
    seg->GetStart();
    seg->Restart(false);
    EXPECT_EQ(On(b), c.shows);
    EXPECT_EQ(b->startNow, c.shows);
    EXPECT_EQ(On(key), c.shows);
    EXPECT_EQ(key->startNow, c.shows);
  }
}

TEST(TrackContents, TheTutorialShowsNoObstacleOrPickup) {
  Stage s;
  Modules::gameGuide = "YES";
  TerrainInformation* seg = s.Segment(20.0f);
  BarrierController* b = s.Barrier(seg->containDisplays, {0, 0, 10}, 2.0f);
  ItemInformation* magnet = s.Item(seg->containDisplays, {0, 1, 0}, TypeItems::magnet);
  GameObject* group = s.Group(seg->coinDisplays);
  ItemInformation* coin = s.Coin(group, {0, 1, 5});
  seg->GetStart();
  seg->Restart(false);
  EXPECT_FALSE(On(b));
  EXPECT_FALSE(On(magnet));
  EXPECT_FALSE(On(coin));
  // A coin may become visible later than it is laid, so half a second of frames is run to see that
  // nothing is switched on afterwards. The coin is 25 ahead, well inside the 50 at which coins
  // show.
  s.Steps(30);
  EXPECT_FALSE(On(b) || On(magnet) || On(coin));
}

// The flight flags are set before laying, since the choice is made in Restart. Under the jetpack
// length 3 is hidden and 3.5 shows, so the limit lies between them; the trampoline hides neither
// the obstacle nor the ground pickup.
TEST(TrackContents, FlightsHideShortObstaclesAndGroundPickups) {
  struct Case {
    const char* name;
    bool rocket, cable, jumper;
    float length;
    bool obstacleShows, groundPickupShows;
  };
  const Case cases[] = {
      {"jetpack, length 3", true, false, false, 3.0f, false, false},
      {"jetpack, length 3.5", true, false, false, 3.5f, true, false},
      {"head start, length 2", false, true, false, 2.0f, false, false},
      {"trampoline, length 2", false, false, true, 2.0f, true, true},
      {"on foot, length 1", false, false, false, 1.0f, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage s;
    Modules::useRocket = c.rocket;
    Modules::useCable = c.cable;
    Modules::useJumper = c.jumper;
    TerrainInformation* seg = s.Segment(40.0f);
    BarrierController* b = s.Barrier(seg->containDisplays, {0, 0, 0}, c.length);
    ItemInformation* ground = s.Item(seg->containDisplays, {0, 1, 5}, TypeItems::sneaker);
    ItemInformation* high = s.Item(seg->containDisplays, {0, 27, 5}, TypeItems::magnet);
    high->heightItem = true;
    seg->GetStart();
    seg->Restart(false);
    EXPECT_EQ(On(b), c.obstacleShows);
    EXPECT_EQ(On(ground), c.groundPickupShows);
    EXPECT_TRUE(On(high)) << "an airborne pickup stays in every case";
  }
}

TEST(TrackContents, PercentagesDecideWithTheSeededSourceAndSwapInTheReplacement) {
  // Chances of 0 and 100 must give the same outcome whatever the random source draws. One seed
  // could get there by luck, so 25 are tried.
  for (uint64_t seed = 1; seed <= 25; ++seed) {
    SCOPED_TRACE(seed);
    Stage s(seed);
    TerrainInformation* seg = s.Segment(50.0f);
    // An obstacle that always gives way to a coin line, one that always shows, one that is
    // simply absent, and a pickup that gives way to another pickup.
    BarrierController* never = s.Barrier(seg->containDisplays, {0, 0, 0}, 2.0f, 0);
    GameObject* line = s.Group(seg->coinInsteads);
    std::vector<ItemInformation*> lineCoins;
    for (int i = 0; i < 4; ++i) lineCoins.push_back(s.Coin(line, {0, 1, -3.0f + 2.0f * i}));
    // objectOther is what gets switched on when the obstacle's draw fails. Here it is a whole coin
    // group, so laying it has to arm the coins inside as well.
    never->objectOther = line;
    BarrierController* always = s.Barrier(seg->containDisplays, {5, 0, 0}, 2.0f, 100);
    // With no objectOther set, a failed draw just leaves the place empty.
    BarrierController* absent = s.Barrier(seg->containDisplays, {-5, 0, 0}, 2.0f, 0);
    ItemInformation* swapped = s.Item(seg->containDisplays, {0, 1, 10}, TypeItems::jetpack, 0);
    ItemInformation* other = s.Item(seg->containInsteads, {0, 1, 10}, TypeItems::magnet);
    swapped->objectOther = other->gameObject();
    seg->GetStart();
    seg->Restart(false);
    EXPECT_FALSE(On(never));
    EXPECT_TRUE(line->activeSelf());
    for (ItemInformation* c : lineCoins) {
      EXPECT_TRUE(On(c) && c->startNow) << "the replacement's coins are armed";
      // checkShowItems is still set because no frame has run: it marks a coin waiting to be
      // revealed, and the reveal clears it.
      EXPECT_TRUE(c->checkShowItems);
    }
    EXPECT_TRUE(On(always) && always->startNow);
    EXPECT_FALSE(On(absent));
    EXPECT_FALSE(On(swapped));
    EXPECT_TRUE(On(other) && other->startNow);
  }
}

TEST(TrackContents, ASpreadResetOf25ContentsAnd5ReplacementsNeedsFourFrames) {
  Stage s;
  TerrainInformation* seg = s.Segment(80.0f);
  std::vector<BarrierController*> shown;
  // The centres run from -18 to 18 in steps of 1.5, inside a segment that reaches 20 to either
  // side of its own centre.
  for (int i = 0; i < 25; ++i)
    shown.push_back(s.Barrier(seg->containDisplays, {0, 0, -18.0f + 1.5f * i}, 1.0f));
  std::vector<GameObject*> insteads;
  for (int i = 0; i < 5; ++i) {
    GameObject* g = s.world->CreateObject("Instead", seg->containInsteads);
    g->transform().setLocalPosition({5, 0, 3.0f * i});
    insteads.push_back(g);
  }
  seg->GetStart();
  ASSERT_EQ(seg->listDisplays.size(), 25u);
  ASSERT_EQ(seg->listInsteads.size(), 5u);
  // Disturb everything, as a run would: moved, switched on or off.
  for (auto* b : shown) {
    b->transform().setLocalPosition({9, 9, 9});
    b->gameObject()->SetActive(false);
  }
  // The replacements are moved too, but the two kinds must end differently: displays come back on
  // at their origin points, replacements go back to theirs and are switched off.
  for (GameObject* g : insteads) g->transform().setLocalPosition({7, 7, 7});
  seg->Restart(true);
  EXPECT_TRUE(seg->startReset);
  int frames = 0;
  // The cap of 10 ends the loop if the reset does not finish, so that failure shows as a wrong
  // frame count and not as a hang.
  while (seg->startReset && frames < 10) {
    s.world->Step(kDt);
    ++frames;
  }
  EXPECT_EQ(frames, 4) << "30 entries and the switch-over at 10 a frame";
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_TRUE(On(shown[i]));
    // Index i means the same content in both lists, because the displays are indexed in the order
    // in which they were added to their parent.
    EXPECT_EQ(shown[i]->transform().localPosition(), seg->listOriginPointDisplays[i]);
  }
  for (size_t i = 0; i < insteads.size(); ++i) {
    EXPECT_FALSE(insteads[i]->activeSelf());
    EXPECT_EQ(insteads[i]->transform().localPosition(), seg->listOriginPointInsteads[i]);
  }
  // Three frames in, the last content is not yet back.
  for (auto* b : shown) b->gameObject()->SetActive(false);
  // All displays were switched off just above, so one that is on again must have been reached by
  // this reset.
  seg->Restart(true);
  s.Steps(3);
  EXPECT_FALSE(On(shown.back()));
  // The last two displays fall on either side of a frame boundary: index 23 is back after three
  // frames, index 24 only with the fourth.
  EXPECT_TRUE(On(shown[23]));
  s.Steps(1);
  EXPECT_TRUE(On(shown.back()));
}

TEST(TrackContents, IndexingTakesDisplaysCoinGroupsAndListedObjects) {
  Stage s;
  TerrainInformation* seg = s.Segment(0.0f);
  s.Barrier(seg->containDisplays, {0, 0, 1}, 1.0f);
  GameObject* g1 = s.Group(seg->coinDisplays);
  s.Coin(g1, {0, 1, 0});
  s.Coin(g1, {0, 1, 2});
  GameObject* loose = s.world->CreateObject("Loose", seg->gameObject());
  ItemInformation* self = s.Item(seg->gameObject(), {0, 1, 3}, TypeItems::key);
  s.Item(loose, {0, 1, 4}, TypeItems::magnet);
  s.Item(loose, {0, 1, 5}, TypeItems::sneaker);
  // An entry that is itself a pickup counts as one content, while one that is not gives its
  // children. Item therefore adds 1 and Loose adds 2.
  seg->listObjectChilds = {self->gameObject(), loose};
  seg->objectTwoSide = s.world->CreateObject("Houses", seg->gameObject());
  seg->GetStart();
  EXPECT_EQ(seg->listDisplays.size(), 6u) << "1 display, 2 coins, 1 pickup itself, 2 children";
  // Displays come before coins, so index 0 is the obstacle, 1 the coin at z 0 and 2 the coin at z
  // 2. The stored points are local positions.
  EXPECT_EQ(seg->listOriginPointDisplays[2], Vec3(0, 1, 2));
  // The setting is read at each Restart, so a change takes effect when the segment is next laid:
  // at 2 the side object is hidden, at 1 it returns.
  Modules::reducedEffect = 2;
  seg->Restart(false);
  EXPECT_FALSE(seg->objectTwoSide->activeSelf());
  Modules::reducedEffect = 1;
  seg->Restart(false);
  EXPECT_TRUE(seg->objectTwoSide->activeSelf());
}

TEST(TrackContents, DrivingObstaclesMoveSoundTheHornAndGoFarBehind) {
  Stage s;
  Modules::speedGame = 1.0f;
  GameObject* hero = s.world->CreateObject("Hero");
  Modules::mainCharacter = hero;
  TerrainInformation* seg = s.Segment(0.0f, 300.0f);
  // With length 20 the near ends lie at 70, 70 and 105. Only the last is beyond 100, so it must
  // stay where it is while the other two drive.
  BarrierController* inLane = s.Barrier(seg->containDisplays, {0, 0, 80}, 20.0f);
  BarrierController* nextLane = s.Barrier(seg->containDisplays, {5, 0, 80}, 20.0f);
  BarrierController* far = s.Barrier(seg->containDisplays, {-5, 0, 115}, 20.0f);
  for (auto* b : {inLane, nextLane, far}) {
    // The speed applies per physics step. With speedGame at 1, ten steps of -0.5 take a centre
    // from 80 to 75.
    b->speedMove = -0.5f;
    b->listLights = s.world->CreateObject("Lights", b->gameObject());
  }
  seg->GetStart();
  seg->Restart(false);
  EXPECT_FALSE(inLane->listLights->activeSelf()) << "lights are off when laid";
  s.world->Step(0.2f);  // ten physics steps
  EXPECT_NEAR(inLane->transform().position().z, 75.0f, 1e-3);
  EXPECT_NEAR(far->transform().position().z, 115.0f, 1e-3) << "near end beyond 100: parked";
  EXPECT_FALSE(inLane->statusPlay);
  s.world->Step(0.2f);  // at z 70 the horn decision is taken
  // Both moving obstacles take the decision at the same z, but the lights come on only for the one
  // in the lane of the hero, who stands at x 0.
  EXPECT_TRUE(inLane->statusPlay);
  EXPECT_TRUE(inLane->listLights->activeSelf());
  EXPECT_TRUE(nextLane->statusPlay);
  EXPECT_FALSE(nextLane->listLights->activeSelf()) << "5 across is another lane";
  // Out of play nothing moves.
  Modules::statusGame = StatusGame::pause;
  s.world->Step(0.2f);
  EXPECT_NEAR(inLane->transform().position().z, 70.0f, 1e-3);
  Modules::statusGame = StatusGame::play;
  // Near end at -length - 10 it is switched off: centre at -30 + 10 = -20.
  int steps = 0;
  // Each call advances one physics step, 0.5 along z. The way from 70 to -20 takes about 180 of
  // them, so the cap of 1000 matters only if the obstacle is not switched off. The tolerance below
  // is one step of travel.
  while (On(inLane) && steps < 1000) {
    s.world->Step(0.02f);
    ++steps;
  }
  EXPECT_NEAR(inLane->transform().position().z, -20.0f, 0.5f);
}

TEST(TrackContents, CoinsShowFromFiftyAheadAndNeverDuringAJetpackFlight) {
  Stage s;
  TerrainInformation* seg = s.Segment(0.0f, 200.0f);
  GameObject* group = s.Group(seg->coinDisplays);
  ItemInformation* coin = s.Coin(group, {0, 1, 60});
  ItemInformation* high = s.Coin(group, {5, 27, 60});
  high->heightItem = true;
  seg->GetStart();
  seg->Restart(false);
  s.Steps(5);
  EXPECT_TRUE(On(coin));
  EXPECT_FALSE(coin->Visible()) << "60 ahead: invisible, cannot be taken";
  // The segment is moved toward the hero in place of the hero running. Local 60 less 10 is 50, and
  // that limit is inclusive.
  seg->gameObject()->transform().setPosition({0, 0, -10});
  s.Steps(2);
  EXPECT_TRUE(coin->Visible()) << "50 ahead: shown";
  EXPECT_FALSE(coin->checkShowItems);
  EXPECT_FALSE(high->Visible()) << "an airborne coin waits for a flight";

  // Laid again during a jetpack flight: neither ground coins nor... the airborne one shows.
  seg->gameObject()->transform().setPosition({0, 0, 0});
  Modules::useRocket = true;
  seg->Restart(false);
  // The coins pass 60, 50, 30 and 5 ahead. At 60 nothing is asserted; from 50 inward the airborne
  // coin must be visible, because a flight is now running.
  for (float z : {0.0f, -10.0f, -30.0f, -55.0f}) {
    seg->gameObject()->transform().setPosition({0, 0, z});
    s.Steps(2);
    if (z + 60.0f <= 50.0f && z + 60.0f > 0.0f) {
      EXPECT_TRUE(high->Visible()) << z;
    }
  }
  // Either way of hiding passes: switched off, or on but invisible. It is checked once, after the
  // last position, 5 ahead.
  EXPECT_FALSE(coin->gameObject()->activeSelf() && coin->Visible())
      << "a ground coin never shows in a jetpack flight";
}

TEST(TrackContents, PickupsGoTenBehindTheHeroAndSpin) {
  Stage s;
  TerrainInformation* seg = s.Segment(0.0f);
  ItemInformation* magnet = s.Item(seg->containDisplays, {0, 1, 5}, TypeItems::magnet);
  // The front child is the Model object made by Item. The spin is applied to meshShow, so the test
  // has to point it at something before running frames.
  magnet->meshShow = magnet->gameObject()->children().front();
  seg->GetStart();
  seg->Restart(false);
  s.Steps(60);  // one second: fifty steps of 1 degree
  float spun = magnet->meshShow->transform().localEulerAngles().y;
  EXPECT_NEAR(spun, 50.0f, 0.5f);
  magnet->ResetItem();
  EXPECT_NEAR(magnet->meshShow->transform().localEulerAngles().y, 0.0f, 1e-3);
  EXPECT_FALSE(magnet->startNow);
  // ResetItem also disarms the pickup, so it is armed again by hand; otherwise the switch-off
  // behind the hero could not be observed.
  magnet->startNow = true;
  // There is no hero object here, so behind means below world z 0. The pickup's local 5 gives 5 -
  // 14.9 = -9.9, still on, and then 5 - 15 = -10, where it goes off.
  seg->gameObject()->transform().setPosition({0, 0, -14.9f});
  s.Steps(2);
  EXPECT_TRUE(On(magnet)) << "9.9 behind";
  seg->gameObject()->transform().setPosition({0, 0, -15.0f});
  s.Steps(2);
  EXPECT_FALSE(On(magnet)) << "10 behind";
}

TEST(TrackContents, MissionAndChallengeTokensMakeTheirModelAtLayTime) {
  Stage s;
  GameObject* library = s.world->CreateObject("Library");
  GameObject* cup = s.world->CreateObject("Cup", library);
  cup->AddComponent<MeshRenderer>()->color = {1, 0, 0, 1};
  GameObject* letterZ = s.world->CreateObject("LetterZ", library);
  // Only the cup and Z have models; T is listed with none. The library objects are sources, and a
  // token gets a model of its own from them.
  Modules::listMissions = {ListMissionsClass(nullptr, cup)};
  Modules::listChallenge = {ListChallengeClass("T", nullptr), ListChallengeClass("Z", letterZ)};
  TerrainInformation* seg = s.Segment(60.0f);
  ItemInformation* mission = s.Item(seg->containDisplays, {0, 1, 0}, TypeItems::missions);
  ItemInformation* letter = s.Item(seg->containDisplays, {5, 1, 0}, TypeItems::challenge);
  seg->GetStart();

  seg->Restart(false);
  EXPECT_FALSE(On(mission)) << "no mission item wanted";
  EXPECT_FALSE(On(letter)) << "no challenge running";

  Modules::dataMissionsUse = "1;0;5";
  Modules::dataChallengeUse = "TZ";
  Modules::listTextRequire = {"T", "Z"};
  // The letter to show is a required one not yet collected. T is already taken, which leaves Z at
  // index 1.
  Modules::listTextColect = {"T"};
  seg->Restart(false);
  ASSERT_TRUE(On(mission));
  ASSERT_TRUE(mission->meshShow);
  EXPECT_EQ(mission->meshShow->parent(), mission->gameObject());
  // The red colour tells that the model was made from the cup, and its parent that it hangs on the
  // pickup and so moves and switches with it.
  EXPECT_EQ(mission->meshShow->GetComponent<MeshRenderer>()->color, Vec4(1, 0, 0, 1));
  ASSERT_TRUE(On(letter));
  EXPECT_EQ(letter->indexText, 1);
  EXPECT_EQ(letter->valueText, "Z");
  ASSERT_TRUE(letter->meshShow);
  EXPECT_EQ(letter->meshShow->name(), "LetterZ");
  // Laid again: one model each, the previous one is gone at the end of the frame.
  size_t objects = s.world->liveObjectCount();
  seg->Restart(false);
  s.Steps(1);
  EXPECT_EQ(s.world->liveObjectCount(), objects);

  // A mission kind with no model, a letter with no model, every letter already collected:
  // no token.
  Modules::indexItemMissions = 3;
  // The mission list has a single entry, so index 3 lies past its end and the pickup must stay
  // off.
  seg->Restart(false);
  EXPECT_FALSE(On(mission));
  // Q is still to be collected but has no entry in listChallenge, so there is nothing to make a
  // model from.
  Modules::listTextRequire = {"T", "Q"};
  seg->Restart(false);
  EXPECT_FALSE(On(letter));
  Modules::listTextColect = {"T", "Q"};
  seg->Restart(false);
  EXPECT_FALSE(On(letter));
}

TEST(TrackContents, TheClearingAroundTheHeroSparesMarkersAndNeverDestroyObstacles) {
  Stage s;
  Modules::speedGame = 0.5f;  // radius 50
  GameObject* hero = s.world->CreateObject("Hero");
  Modules::mainCharacter = hero;
  TerrainInformation* seg = s.Segment(0.0f, 200.0f);
  BarrierController* near = s.Barrier(seg->containDisplays, {0, 0, 20}, 4.0f);
  BarrierController* kept = s.Barrier(seg->containDisplays, {5, 0, 20}, 4.0f);
  // The mark belongs to the BarrierInformation on the collider child and not to the controller, so
  // it is set through the obstacle's first child.
  kept->gameObject()->children().front()->GetComponent<BarrierInformation>()->neverDestroy = true;
  BarrierController* far = s.Barrier(seg->containDisplays, {0, 0, 70}, 4.0f);
  ItemInformation* magnet = s.Item(seg->containDisplays, {0, 1, 10}, TypeItems::magnet);
  ItemInformation* tunnel = s.Item(seg->containDisplays, {0, 1, 12}, TypeItems::startTunner);
  seg->GetStart();
  seg->Restart(false);
  s.Steps(1);
  // The two cleared are the near obstacle and the magnet. The far one starts at 68, outside the
  // radius of 50, and the kept obstacle and the tunnel marker are in range but spared.
  EXPECT_EQ(ClearAroundHero::Clear(*s.world, hero->transform().position(),
                                   Modules::rangeReborn * Modules::speedGame),
            2);
  EXPECT_FALSE(On(near));
  // The obstacle must be disarmed as well as switched off.
  EXPECT_FALSE(near->startNow);
  EXPECT_TRUE(On(kept));
  EXPECT_TRUE(On(far));
  EXPECT_FALSE(On(magnet));
  EXPECT_TRUE(On(tunnel));
}

TEST(TrackContents, PooledEffectsAreDroppedWhenAllAreBusy) {
  Stage s;
  GameObject* others = s.world->CreateObject("Others");
  auto* high = others->AddComponent<HighItemsController>();
  Modules::poolOthers = others;
  // PlayParticle sits on the pooled object and the particle system on its child, so playing and
  // asking IsPlay() go through the parent.
  auto effect = [&](const char* name) {
    GameObject* g = s.world->CreateObject(name, others);
    g->AddComponent<PlayParticle>();
    GameObject* p = s.world->CreateObject("Sparks", g);
    p->AddComponent<ParticleSystem>()->duration = 0.5f;
    return g;
  };
  high->listParEatCoins = {effect("Eat1"), effect("Eat2")};
  // The hero reaches it by name, with the position as a JSON triple.
  const MethodInfo* byName = high->type()->FindMethod("PlayEffectEatCoins");
  ASSERT_TRUE(byName && byName->arity == 1);
  // The outer array is the argument list and the inner one the single argument, which is why the
  // arity checked above is 1.
  byName->call(*high, Json::array({Json::array({1, 2, 3})}));
  high->PlayEffectEatCoins({4, 5, 6});
  // Both effects are still playing, so this third request must change nothing: the positions below
  // remain those of the first two calls.
  high->PlayEffectEatCoins({7, 8, 9});
  EXPECT_EQ(high->listParEatCoins[0]->transform().position(), Vec3(1, 2, 3));
  EXPECT_EQ(high->listParEatCoins[1]->transform().position(), Vec3(4, 5, 6));
  EXPECT_TRUE(high->listParEatCoins[1]->GetComponent<PlayParticle>()->IsPlay());
  // 40 frames are about 0.67 s, longer than the 0.5 s duration. The next request then takes the
  // first free effect in the list, index 0.
  s.Steps(40);  // both finished
  high->PlayEffectEatCoins({7, 8, 9});
  EXPECT_EQ(high->listParEatCoins[0]->transform().position(), Vec3(7, 8, 9));

  // The coin-appear effect goes onto the coin; one left under a coin that was switched off
  // mid-play is free again.
  GameObject* spark = s.world->CreateObject("Appear", others);
  spark->AddComponent<ParticleSystem>()->duration = 1.0f;
  high->listParCoins = {spark};
  TerrainInformation* seg = s.Segment(0.0f);
  ItemInformation* c1 = s.Coin(s.Group(seg->coinDisplays), {0, 1, 10});
  ItemInformation* c2 = s.Coin(s.Group(seg->coinDisplays), {5, 1, 10});
  high->PlayEffectCoin(c1->gameObject());
  EXPECT_EQ(spark->parent(), c1->gameObject());
  high->PlayEffectCoin(c2->gameObject());
  EXPECT_EQ(spark->parent(), c1->gameObject()) << "busy: the request is dropped";
  // No frame runs between these calls, so the effect's 1 s has not passed. It is free only because
  // its parent coin was switched off.
  c1->gameObject()->SetActive(false);
  high->PlayEffectCoin(c2->gameObject());
  EXPECT_EQ(spark->parent(), c2->gameObject());
  EXPECT_TRUE(spark->GetComponent<ParticleSystem>()->IsPlaying());
}

// The airborne trail on the fixture track while a jetpack flight lasts.
TEST(TrackContents, TheTrailChangesLaneThroughOneHalfwayCoinAndIsClearedAfterTheFlight) {
  // The seed fixes the random draws behind the trail, so the lane changes are the same on each
  // run.
  Stage s(3);
  SceneLoader loader(TZ_TEST_FIXTURE_DIR "/track");
  ASSERT_TRUE(loader.LoadScene(*s.world, "track_ten")) << loader.ErrorText();
  Modules::poolTerrains = s.world->Find("Pool");
  auto* pool = Modules::poolTerrains->GetComponent<CreatePoolTerrains>();
  auto* terrain = s.world->Find("MainCamera")->GetComponent<TerrainController>();
  terrain->numEditSpeed = 60.0f;
  pool->CallStart();
  Modules::statusGame = StatusGame::menu;
  // The pool is filled over several frames, and the segments are laid only once it reports 1. The
  // limit of 100 frames keeps an unfinished fill from hanging the test.
  for (int i = 0; i < 100 && pool->GetPercent() < 1.0f; ++i) s.world->Step(kDt);
  terrain->ResetTerrain();

  GameObject* others = s.world->CreateObject("Others");
  auto* high = others->AddComponent<HighItemsController>();
  Modules::poolOthers = others;
  std::vector<GameObject*> coins;
  // The coins start switched off under the pool object, so any that appear later were placed by
  // the controller.
  for (int i = 0; i < 30; ++i) {
    ItemInformation* c = s.Coin(others, {0, 0, 0});
    c->heightItem = true;
    c->gameObject()->SetActive(false);
    coins.push_back(c->gameObject());
  }
  high->listCoins = coins;
  high->percentItems = 0;

  Modules::statusGame = StatusGame::play;
  Modules::useRocket = true;
  Modules::speedGame = 1.0f;
  std::map<GameObject*, bool> was;
  std::vector<float> placedX;
  // 40 seconds of flight. The thirty coins have to be used again and again to reach the more than
  // 200 placements asked for below.
  for (int frame = 0; frame < 60 * 40; ++frame) {
    s.world->Step(kDt);
    for (GameObject* c : coins) {
      bool on = c->activeInHierarchy();
      // Only the change from off to on is recorded, so a coin that stays on counts once. The map
      // gives false for a coin not seen before, so its first appearance counts too.
      if (on && !was[c]) {
        placedX.push_back(c->transform().position().x);
        EXPECT_NEAR(c->transform().position().y, 27.0f, 1e-3);
        EXPECT_TRUE(c->parent() && c->parent()->GetComponent<TerrainInformation>())
            << "handed to a laid segment";
      }
      was[c] = on;
    }
  }
  // Without enough placements the loops below would have little or nothing to check and would pass
  // anyway, so the test stops here.
  ASSERT_GT(placedX.size(), 200u);
  // Runs of lane coins (x = -5, 0, 5) joined by exactly one coin at +-2.5.
  int changes = 0;
  // The first and last placements are skipped because a halfway coin is compared with both its
  // neighbours.
  for (size_t i = 1; i + 1 < placedX.size(); ++i) {
    float x = placedX[i];
    if (std::fabs(std::fabs(x) - 2.5f) < 1e-3f) {
      ++changes;
      EXPECT_NE(std::fabs(placedX[i - 1] - 2.5f) < 1e-3f, true);
      // A change goes one lane at a time: 0, 2.5, 5 passes, while -5, 2.5, 5 would not.
      EXPECT_NEAR(std::fabs(placedX[i + 1] - placedX[i - 1]), 5.0f, 1e-3)
          << "the halfway coin sits between the lane before and the lane after";
      EXPECT_NEAR(0.5f * (placedX[i + 1] + placedX[i - 1]), x, 1e-3);
    } else {
      EXPECT_NEAR(std::fmod(std::fabs(x), 5.0f), 0.0f, 1e-3) << i;
    }
  }
  EXPECT_GE(changes, 5);
  // Stretches are drawn from 15 to 29.
  size_t run = 0;
  for (size_t i = 1; i < placedX.size(); ++i) {
    if (std::fabs(std::fabs(placedX[i]) - 2.5f) < 1e-3f) {
      // A stretch counts from 1 and takes the halfway coin: 13 lane coins at the least.
      if (run > 0) {
        EXPECT_GE(run, 13u);
      }
      // A run is checked only when a halfway coin closes it, so the final one, which the end of
      // the loop can cut short, is not measured.
      run = 0;
    } else {
      ++run;
    }
  }

  Modules::useRocket = false;
  s.Steps(2);
  EXPECT_TRUE(high->lockAllItem);
  for (GameObject* c : coins) {
    EXPECT_FALSE(c->activeSelf());
    // The coins must come back under the pool object; otherwise they would stay children of the
    // segments they were handed to.
    EXPECT_EQ(c->parent(), others) << "taken back from the track";
  }
}

// A tile on the bonus road, touched from above by a falling box on the given layer.
TEST(TrackContents, TheCollapsingTileDipsRecoversAndDropsOnlyForTheHero) {
  for (const char* layer : {"Hero", "QLV-Barrier"}) {
    SCOPED_TRACE(layer);
    Stage s;
    bool hero = std::string(layer) == "Hero";
    GameObject* tile = s.world->CreateObject("Tile");
    tile->AddComponent<RigidBody>()->isKinematic = true;
    GameObject* top = s.world->CreateObject("Top", tile);
    // Half a unit down and one unit thick, the slab has its upper face at y 0. The script sits on
    // the slab with the collider and moves the tile through parentTran.
    top->transform().setLocalPosition({0, -0.5f, 0});
    top->AddComponent<BoxCollider>()->size = {5, 1, 5};
    auto* road = top->AddComponent<BonusRoadDown>();
    road->parentTran = tile;
    GameObject* box = s.world->CreateObject("Faller");
    box->setLayer(s.world->LayerFromName(layer));
    // The box's underside starts at 0.5. Under a gravity of 40 it falls that far in about 0.16 s,
    // some ten frames, so the limit of 60 leaves ample room.
    box->transform().setPosition({0, 1.0f, 0});
    box->AddComponent<RigidBody>();
    box->AddComponent<BoxCollider>()->size = {1, 1, 1};
    int frames = 0;
    while (!road->statusRun && frames < 60) {
      s.world->Step(kDt);
      ++frames;
    }
    // For the other layer the loop has run its full 60 frames, long enough for the box to land,
    // and the tile must not have moved.
    if (!hero) {
      EXPECT_FALSE(road->statusRun);
      EXPECT_NEAR(tile->transform().position().y, 0.0f, 1e-4);
      continue;
    }
    ASSERT_TRUE(road->statusRun);
    // The box is taken away so that no further contact plays a part in the timing that follows.
    box->SetActive(false);
    const float y0 = 0.0f;
    s.Steps(11);  // 0.2 s with the frame that saw the touch
    EXPECT_NEAR(tile->transform().position().y, y0 - 3.2f, 1e-3);
    EXPECT_TRUE(road->startRunEnd);
    s.Steps(24);  // 0.4 s
    EXPECT_NEAR(tile->transform().position().y, y0, 1e-3);
    // The tile is back up and waits on a delayed call; the drop itself has not begun.
    EXPECT_TRUE(road->IsInvoking("StartTrap"));
    EXPECT_FALSE(road->GetStatusTrap());
    // 31 frames are about 0.52 s, just past the longest wait, so the drop has begun whatever delay
    // was drawn.
    s.Steps(31);  // at most 0.5 s of waiting
    EXPECT_TRUE(road->GetStatusTrap());
    // 130 frames, a little over two seconds, cover the whole drop of 140, after which the trap
    // status is off again.
    s.Steps(130);
    EXPECT_FALSE(road->GetStatusTrap());
    EXPECT_NEAR(tile->transform().position().y, y0 - 140.0f, 1e-2);
    // Switched on again (laid anew): back to waiting.
    tile->SetActive(false);
    // The switch is made on the parent tile, yet it has to clear the state of the script on its
    // child.
    tile->SetActive(true);
    EXPECT_FALSE(road->statusRun || road->startRunStart || road->startRunEnd || road->startRunTrap);
  }
}

}  // namespace
}  // namespace tz
