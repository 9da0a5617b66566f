// The chaser: runs behind the hero repeating its path and movement status a fixed number of
// physics steps later, at one of two depths (near: visible right behind the hero; far: out
// of the picture) that follow the registry's distanceEnemy, and plays an attack or stun clip
// when the run ends.
#pragma once
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Reflection.h"
#include "game/core/GameEnums.h"

namespace tz {

class HeroController;

class EnemyController : public Component {
  TZ_COMPONENT(EnemyController)
 public:
  Animation* aniEnemy = nullptr;
  std::string aniRun, aniJump, aniFall, aniStan, aniAttack, aniIdleStart;
  float numEditSpeed = 0.75f;
  StatusHero mesRunAniNow = StatusHero::run;
  StatusHero mesRunAniOld = StatusHero::run;
  Vec3 detalPoint{0.0f};
  int timeDelayFollow = 10;
  bool playAudio = true;
  int speedMoveNearFar = 15;
  float pointZNear = -4.0f;
  float pointZFar = -14.0f;
  // The depth the chaser steps up to when it catches the hero (right behind his back).
  float pointZCatch = -1.4f;
  float pointX = 0.0f;
  int oldDistanceEnemy = 1;
  bool mesMoveNearFar = false;
  bool overGame = false;
  HeroController* myHero = nullptr;
  Vec3 pointNewEnemy{0.0f};
  float speedMove = 1.0f;
  float pointFinalMove = 1.0f;
  int sightCheckMove = 1;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;

  void ReStart(bool firstStart);
  void SetNearFarPoint(bool newPointX);
  void ShowMesh();
  void HideMesh();
  bool meshShown() const;
  void CallAniNew(const std::string& clip, StatusHero typeAni, bool loopAni, float speedMore,
                  float speedAdd, float maxSpeed);
  float CallAniMenu(const std::string& clip, float speedAni);
  void PlayAnimation();
  void ReturnRunBasic();
  void MoveNearFarFollow();
  void RunMoveNearFarFollow();

  // The delay buffer: hero positions and statuses recorded each physics step, oldest first.
  int bufferCount() const { return count_; }
  // The chaser of the running scene (the last one made), or null.
  static EnemyController* Find(World& world);

 private:
  bool Acting() const;
  // A ring of timeDelayFollow entries, sized at the restart: no allocation while running.
  std::vector<Vec3> stepHero_;
  std::vector<StatusHero> aniHero_;
  int head_ = 0, count_ = 0;
};

}  // namespace tz
