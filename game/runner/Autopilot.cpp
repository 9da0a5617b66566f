#include "game/runner/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "game/core/Modules.h"
#include "game/runner/BeginRun.h"
#include "game/runner/EnemyController.h"
#include "game/runner/GestureClassifier.h"
#include "game/runner/HeroController.h"
#include "game/track/BarrierController.h"
#include "game/track/TerrainController.h"

namespace tz {

TZ_REFLECT(Autopilot) {
  t.ListInstances();  // dumps and script calls find it without a tree walk
  t.Field("hero", &Autopilot::hero)
      .Field("lookAheadTime", &Autopilot::lookAheadTime)
      .Field("dodgeTime", &Autopilot::dodgeTime)
      .Field("jumpLeadTime", &Autopilot::jumpLeadTime)
      .Field("rollLeadTime", &Autopilot::rollLeadTime)
      .Field("jumpClear", &Autopilot::jumpClear)
      .Field("rollClear", &Autopilot::rollClear)
      .Field("laneWidth", &Autopilot::laneWidth)
      .Field("restartAfterCrash", &Autopilot::restartAfterCrash)
      .Field("skipGuide", &Autopilot::skipGuide)
      .Field("restartDelay", &Autopilot::restartDelay)
      .Field("runs", &Autopilot::runs)
      .Field("crashes", &Autopilot::crashes)
      .Field("commands", &Autopilot::commands)
      .Field("touches", &Autopilot::touches)
      .Field("hoverboards", &Autopilot::hoverboards)
      .Field("hoverboardTime", &Autopilot::hoverboardTime)
      .Field("bestScore", &Autopilot::bestScore)
      .Field("playSeconds", &Autopilot::playSeconds);
}

void RegisterAutopilotTypes();

LaneAhead::Kind ClassifyObstacle(float bottom, float top, float jumpClear, float rollClear) {
  if (top <= jumpClear) return LaneAhead::Kind::low;
  if (bottom >= rollClear) return LaneAhead::Kind::high;
  return LaneAhead::Kind::block;
}

namespace {

// Heights above the ground at which the lanes are read: the hero's feet, waist and head.
constexpr float kProbeHeights[] = {0.3f, 1.0f, 1.8f};
// The hero's fall after a jump's apex (the scene's gravity), the time a landing takes before
// the next jump can start, and the height above the ground from which the lanes beside the
// hero are read from its feet.
constexpr float kGravity = 40.0f;
constexpr float kLandingMargin = 0.08f;
constexpr float kAirborneHeight = 1.5f;
// How long a lane change takes (5 units at 25 units per second), with a little margin.
constexpr float kLaneChangeTime = 0.25f;

// The obstacle controller of a collider: on its object or an ancestor.
BarrierController* ControllerOf(GameObject* g) {
  for (; g; g = g->parent())
    if (auto* b = g->GetComponent<BarrierController>()) return b;
  return nullptr;
}

}  // namespace

// Reports the hero's touches of obstacles to the bot that watches it.
class AutopilotTouchWatch : public Component {
  TZ_COMPONENT(AutopilotTouchWatch)
 public:
  Autopilot* bot = nullptr;
  int barrierLayer = -1;
  // Standing on an obstacle (a train's roof, a ramp) is not touching it: only contacts whose
  // every point pushes the hero sideways or back count.
  void OnCollisionEnter(const Collision& c) override {
    if (!bot || !c.gameObject || c.gameObject->layer() != barrierLayer) return;
    for (const ContactPoint& p : c.contacts)
      if (p.normal.y > 0.5f) return;
    ++bot->touches;
  }
};
TZ_REFLECT(AutopilotTouchWatch) {}

void RegisterAutopilotTypes() {
  Autopilot::StaticType();
  AutopilotTouchWatch::StaticType();
}

void Autopilot::Attach() {
  if (attached_ || !hero) return;
  attached_ = true;
  startPoint_ = hero->transform().position();
  GameObject* box = hero->myCollider ? hero->myCollider : hero->gameObject();
  auto* watch = box->AddComponent<AutopilotTouchWatch>();
  watch->bot = this;
  watch->barrierLayer = world().FindLayer("QLV-Barrier");
}

void Autopilot::Start() {
  if (!hero) hero = gameObject()->GetComponent<HeroController>();
  if (!hero && Modules::mainCharacter)
    hero = Modules::mainCharacter->GetComponent<HeroController>();
  barrierMask_ = static_cast<int>(world().LayerMask({"QLV-Barrier"}));
  if (skipGuide) Modules::gameGuide = "NO";
}

TerrainController* Autopilot::Terrain() const {
  // The stream controller is looked up once (a search of the whole scene tree) and again only
  // when it has gone, for instance with a scene load.
  if (terrain_ && !terrainLife_.expired()) return terrain_;
  terrain_ = nullptr;
  for (GameObject* r : world().roots())
    if (auto* t = r->GetComponentInChildren<TerrainController>()) {
      terrain_ = t;
      terrainLife_ = t->lifeToken();
      break;
    }
  return terrain_;
}

float Autopilot::TrackSpeed() const {
  TerrainController* t = Terrain();
  float numEdit = t ? t->numEditSpeed : 32.0f;
  return numEdit * Modules::speedGame * Modules::speedAddMoreUse;
}

std::array<LaneAhead, 3> Autopilot::ReadLanes(float groundY, float speed) {
  std::array<LaneAhead, 3> out{};
  PhysicsWorld& physics = PhysicsWorld::Of(world());
  float reach = std::max(10.0f, speed * lookAheadTime);
  float fixedDt = world().clock().fixedDeltaTime;
  // Every lane at every height, cast together (the answers are those of one ray at a time).
  laneRays_.clear();
  for (int lane = -1; lane <= 1; ++lane)
    for (float h : kProbeHeights)
      laneRays_.push_back({{lane * laneWidth, groundY + h, 0.6f}, {0.0f, 0.0f, 1.0f}, reach});
  physics.RaycastEach(laneRays_, laneHits_, static_cast<uint32_t>(barrierMask_));
  size_t ray = 0;
  for (int lane = -1; lane <= 1; ++lane) {
    LaneAhead& la = out[lane + 1];
    for (size_t k = 0; k < std::size(kProbeHeights); ++k) {
      const RaycastHit& hit = laneHits_[ray++];
      if (!hit.collider) continue;
      // A face that slopes up towards the hero is a ramp: it is run up, not avoided.
      if (hit.normal.y > 0.3f) continue;
      Bounds b = hit.collider->bounds();
      LaneAhead::Kind kind =
          ClassifyObstacle(b.min().y - groundY, b.max().y - groundY, jumpClear, rollClear);
      float length = b.size().z;
      // An obstacle too long to be passed in one jump or one roll is avoided sideways.
      if (kind == LaneAhead::Kind::low && length > speed * 0.4f) kind = LaneAhead::Kind::block;
      if (kind == LaneAhead::Kind::high && length > speed * 0.45f) kind = LaneAhead::Kind::block;
      float d = hit.distance;
      // A train that drives at the hero closes faster than the track: scale its distance
      // to the time it takes at the track's speed.
      if (BarrierController* bc = ControllerOf(hit.gameObject()))
        if (bc->speedMove < 0.0f && bc->startNow && speed > 0.0f) {
          float own = -bc->speedMove * Modules::speedGame / fixedDt;
          d *= speed / (speed + own);
        }
      if (d < la.distance) {
        la.distance = d;
        la.kind = kind;
        la.length = length;
        la.top = b.max().y - groundY;
      }
      if (kind == LaneAhead::Kind::block) la.blockDistance = std::min(la.blockDistance, d);
    }
  }
  return out;
}

bool Autopilot::SideClear(int side, float groundY) {
  PhysicsWorld& physics = PhysicsWorld::Of(world());
  Vec3 p = hero->transform().position();
  // Beside the hero now, and where the track will have brought obstacles by the middle of
  // the move.
  float ahead = std::max(1.2f, TrackSpeed() * kLaneChangeTime * 0.5f);
  for (float h : kProbeHeights)
    for (float dz : {-0.6f, 0.0f, 0.6f, 0.5f * ahead, ahead}) {
      RaycastHit hit;
      if (physics.Raycast({p.x, groundY + h, p.z + dz}, {static_cast<float>(side), 0.0f, 0.0f}, hit,
                          laneWidth, static_cast<uint32_t>(barrierMask_)))
        return false;
    }
  return true;
}

bool Autopilot::Overhead(float groundY) {
  PhysicsWorld& physics = PhysicsWorld::Of(world());
  Vec3 p = hero->transform().position();
  for (float dz : {-0.6f, -0.2f, 0.2f, 0.6f, 1.0f, 1.4f}) {
    RaycastHit hit;
    if (physics.Raycast({p.x, groundY + 0.3f, p.z + dz}, {0.0f, 1.0f, 0.0f}, hit, 4.0f,
                        static_cast<uint32_t>(barrierMask_)))
      return true;
  }
  return false;
}

// The command's key, pressed as a player would: it arrives with the next frame's input and goes
// through the same classifier as the keyboard's.
void Autopilot::Press(HeroCommand command) {
  std::optional<Key> key = GestureClassifier::KeyFor(command);
  if (!key) return;
  Input::Of(world()).PushKeyNextFrame(*key);
  ++commands;
  lastCommandTime_ = world().clock().time();
}

void Autopilot::Decide(float speed) {
  if (speed <= 0.0f) return;
  int lane = std::clamp(hero->numberLaneNew, -1, 1);
  const LaneAhead& here = lanes_[lane + 1];
  bool moving = !hero->doneMoveLeftRight;
  bool grounded = hero->doneJumpHero && !hero->checkFalling;
  // One command per short while: the hero queues what comes during a busy move anyway.
  if (world().clock().time() - lastCommandTime_ < 0.08f) return;

  // A block ahead: take the neighbouring lane that stays clear longest.
  // Under (or just before) a bar the hero stays in its lane: a lateral move would lift it
  // into the bar.
  bool barNear = here.kind == LaneAhead::Kind::high && here.distance / speed < rollLeadTime + 0.1f;
  // Coming down from a jump into a low barrier: when the hero is below its top by the time it
  // arrives (and not yet landed early enough to jump it), it is dodged like a block.
  float blockAhead = here.blockDistance;
  float feetY = hero->transform().position().y;
  bool falling = !grounded && !hero->mesStartJump;
  if (falling && here.kind == LaneAhead::Kind::low) {
    float h = std::max(0.0f, feetY - groundY_);
    float vy = 0.0f;
    if (auto* body = hero->gameObject()->GetComponent<RigidBody>()) vy = body->velocity().y;
    // Time until the feet are down to a height y: h + vy t - g t^2 / 2 = y.
    auto reach = [&](float y) {
      float disc = vy * vy + 2.0f * kGravity * std::max(0.0f, h - y);
      return (vy + std::sqrt(disc)) / kGravity;
    };
    float front = here.distance / speed, back = front + here.length / speed;
    if (back > reach(here.top) && front < reach(0.0f) + kLandingMargin)
      blockAhead = std::min(blockAhead, here.distance);
  }
  if (!moving && blockAhead / speed < dodgeTime && !barNear && !Overhead(groundY_)) {
    // High in the air the neighbouring lanes count from the hero's feet: the roof of a train
    // below is somewhere to land, not a wall.
    bool high = !grounded && feetY > groundY_ + kAirborneHeight;
    const std::array<LaneAhead, 3>& options = high ? ReadLanes(feetY, speed) : lanes_;
    float sideY = high ? feetY : groundY_;
    int best = lane;
    float bestClear = blockAhead;
    for (int side : {-1, 1}) {
      int to = lane + side;
      if (to < -1 || to > 1 || !SideClear(side, sideY)) continue;
      float clear = options[to + 1].blockDistance;
      // A lane two away is worth heading for through this one when that one is passable
      // for longer than here.
      int far = to + side;
      if (far >= -1 && far <= 1)
        clear = std::max(clear, std::min(options[far + 1].blockDistance, clear + 1.0f));
      if (clear > bestClear + 0.5f) {
        best = to;
        bestClear = clear;
      }
    }
    if (best != lane) {
      Press(best < lane ? HeroCommand::left : HeroCommand::right);
      return;
    }
  }
  // A crash that no lane change can avoid any more: the hoverboard takes it, when there is one.
  if (here.blockDistance / speed < hoverboardTime && !Modules::useSkis && Modules::totalSkis > 0 &&
      !Modules::useBonus && world().clock().time() - lastBoardPress_ > 1.0f) {
    Press(HeroCommand::hoverboard);
    lastBoardPress_ = world().clock().time();
    return;
  }
  float t = here.distance / speed;
  if (here.kind == LaneAhead::Kind::low && grounded && t < jumpLeadTime) {
    Press(HeroCommand::up);
  } else if (here.kind == LaneAhead::Kind::high && !hero->isDown && t < rollLeadTime) {
    Press(HeroCommand::down);
  }
}

void Autopilot::RestartRun() {
  bestScore = std::max(bestScore, Modules::scorePlayer);
  if (hero) {
    // A run that ended by falling off the track left the hero far below: it starts again
    // where the first run started, at rest.
    hero->transform().setPosition(startPoint_);
    if (auto* body = hero->gameObject()->GetComponent<RigidBody>()) body->setVelocity(Vec3{0.0f});
  }
  BeginRun(hero, EnemyController::Find(world()), Terrain());
}

void Autopilot::Update() {
  if (!hero) {
    if (Modules::mainCharacter) hero = Modules::mainCharacter->GetComponent<HeroController>();
    if (!hero) return;
  }
  Attach();
  bool playing = Modules::statusGame == StatusGame::play;
  // A run starts from the menu, a start or a crash; coming back from a balloon, the bonus
  // road or a pause is the same run.
  bool trip = lastStatus_ == StatusGame::flyScene || lastStatus_ == StatusGame::bonusEffect ||
              lastStatus_ == StatusGame::pause;
  if (playing && !wasPlaying_ && !trip) ++runs;
  lastStatus_ = Modules::statusGame;
  if (!playing && wasPlaying_ &&
      (Modules::statusGame == StatusGame::over || Modules::statusGame == StatusGame::stop)) {
    ++crashes;
    bestScore = std::max(bestScore, Modules::scorePlayer);  // a continue may raise it later
    overTime_ = 0.0f;
  }
  wasPlaying_ = playing;
  if (!playing) {
    if (restartAfterCrash && Modules::statusGame == StatusGame::over) {
      overTime_ += world().clock().unscaledDeltaTime();
      if (overTime_ >= restartDelay) RestartRun();
    }
    return;
  }
  playSeconds += world().clock().deltaTime();
  // A hoverboard counts when one starts, whoever started it.
  if (Modules::useSkis && !boardOn_) ++hoverboards;
  boardOn_ = Modules::useSkis;
  // The rays below only read the world (the commands go to the next frame's input): they
  // share one physics sync.
  PhysicsWorld::QueryBatch batch(PhysicsWorld::Of(world()));
  float speed = TrackSpeed();
  float groundY = hero->transform().position().y;
  if (!(hero->doneJumpHero && !hero->checkFalling)) {
    // In the air the lanes are read from the ground below, found by a ray down.
    RaycastHit hit;
    uint32_t mask = world().LayerMask({"QLV-Terrain", "QLV-Barrier"});
    Vec3 p = hero->transform().position();
    if (PhysicsWorld::Of(world()).Raycast({p.x, p.y + 0.5f, p.z}, {0, -1, 0}, hit, 60.0f, mask))
      groundY = hit.point.y;
  }
  groundY_ = groundY;
  if (speed <= 0.0f && Modules::speedAddMoreUse <= 0.0f) {
    // After a stumble the track stands still until the hero's next move: the lanes are read
    // at the speed it comes back with, and with nothing to dodge the hero jumps (or rolls
    // under a bar) to get going again.
    TerrainController* t = Terrain();
    float resume = (t ? t->numEditSpeed : 32.0f) * Modules::speedGame;
    lanes_ = ReadLanes(groundY, resume);
    Decide(resume);
    bool grounded = hero->doneJumpHero && !hero->checkFalling;
    if (grounded && hero->doneMoveLeftRight && world().clock().time() - lastCommandTime_ > 0.3f)
      Press(Overhead(groundY) ? HeroCommand::down : HeroCommand::up);
    return;
  }
  lanes_ = ReadLanes(groundY, speed);
  Decide(speed);
}

}  // namespace tz
