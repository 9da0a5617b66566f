// A bot that plays the run the way a good player does: it reads the three lanes ahead with
// ray casts against the obstacles, and then changes lane, jumps or rolls by pressing the keys
// a player's keyboard gives (GestureInput reads them through the gesture classifier).
// It drives soak tests and benchmarks, and is the game's demo mode. After a crash it starts
// a new run by itself when `restartAfterCrash` is set, counting runs and crashes.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/GameEnums.h"
#include "game/runner/HeroCommand.h"

namespace tz {

class HeroController;
class TerrainController;

// What lies ahead in one lane, nearest first, as distances along z from the hero's front.
struct LaneAhead {
  enum class Kind { clear, low, high, block };
  Kind kind = Kind::clear;     // the nearest obstacle's kind
  float distance = 1e9f;       // to its near face
  float length = 0.0f;         // along z
  float top = 0.0f;            // its top above the ground the lanes were read from
  float blockDistance = 1e9f;  // to the nearest obstacle that can only be avoided sideways
  float coins = 0.0f;          // pickups seen along the lane (a small bonus when choosing)
};

// Obstacle kinds by height, relative to the ground the hero runs on: `low` when its top is
// below jumpClear (the hero can jump it), `high` when its bottom is above rollClear (the hero
// can roll under it), else `block`.
LaneAhead::Kind ClassifyObstacle(float bottom, float top, float jumpClear, float rollClear);

class Autopilot : public Component {
  TZ_COMPONENT(Autopilot)
 public:
  HeroController* hero = nullptr;
  // How far ahead the lanes are read, in seconds of track travel.
  float lookAheadTime = 1.6f;
  // A lane change starts when a block is nearer than this (s); jumps and rolls start at
  // these times before the obstacle's near face.
  float dodgeTime = 0.75f;
  float jumpLeadTime = 0.2f;
  float rollLeadTime = 0.3f;
  // Below this time to an unavoidable block the hoverboard is started (double tap).
  float hoverboardTime = 0.25f;
  float jumpClear = 2.6f;  // obstacles lower than this are jumped
  float rollClear = 1.3f;  // obstacles whose bottom is higher than this are rolled under
  float laneWidth = 5.0f;
  bool restartAfterCrash = true;
  // The first-run guide teaches one move at a time; the bot plays as a player who knows them.
  bool skipGuide = true;
  float restartDelay = 2.0f;

  // What it has done (the dump shows these).
  int runs = 0;
  int crashes = 0;
  int commands = 0;
  int touches = 0;
  int hoverboards = 0;  // hoverboards started during play  // contacts of the hero's collision box
                        // with an obstacle
  float bestScore = 0.0f;
  float playSeconds = 0.0f;

  void Start() override;
  void Update() override;

  // The lanes -1, 0, 1 as read now (for tests and the dump).
  const std::array<LaneAhead, 3>& lanes() const { return lanes_; }
  // Reads the lanes ahead of a hero standing on `groundY`, with the track moving at `speed`.
  std::array<LaneAhead, 3> ReadLanes(float groundY, float speed);
  // Track speed in units per second.
  float TrackSpeed() const;

 private:
  void Decide(float speed);
  void Press(HeroCommand command);
  void RestartRun();
  TerrainController* Terrain() const;
  void Attach();
  // Nothing beside the hero between it and the lane on that side (-1 left, 1 right).
  bool SideClear(int side, float groundY);
  // An obstacle right above the hero (it is rolling under a bar).
  bool Overhead(float groundY);
  std::array<LaneAhead, 3> lanes_{};
  std::vector<PhysicsWorld::Ray> laneRays_;  // ReadLanes' probes, kept between frames
  std::vector<RaycastHit> laneHits_;
  float overTime_ = 0.0f;
  bool wasPlaying_ = false;
  float lastCommandTime_ = -10.0f;
  float groundY_ = 0.0f;
  float lastBoardPress_ = -10.0f;
  bool boardOn_ = false;
  mutable TerrainController* terrain_ = nullptr;
  mutable std::weak_ptr<void> terrainLife_;
  StatusGame lastStatus_ = StatusGame::menu;
  Vec3 startPoint_{0.0f};
  int barrierMask_ = 0;
  int pickupMask_ = 0;
  bool attached_ = false;
};

void RegisterAutopilotTypes();

}  // namespace tz
