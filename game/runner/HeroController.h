// The running hero: three lanes, lateral moves, jumps, rolls, push-backs, falling and
// landing, the ground and ceiling probes, the first-run guide and the clip states.
// The hero never moves forward: the track slides towards it, so z stays 0.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameEnums.h"
#include "game/runner/HeroBalloonState.h"
#include "game/runner/HeroClipState.h"
#include "game/runner/HeroContactState.h"
#include "game/runner/HeroJumpState.h"
#include "game/runner/HeroLaneState.h"
#include "game/runner/HeroPowerUpState.h"
#include "game/track/HeroGround.h"

namespace tz {

class CameraController;
class EnemyController;

class HeroController : public Component,
                       public HeroGround,
                       public HeroLaneState,
                       public HeroJumpState,
                       public HeroContactState,
                       public HeroPowerUpState,
                       public HeroBalloonState,
                       public HeroClipState {
  TZ_COMPONENT(HeroController)
 public:
  // ---- tuning (scene data may override) --------------------------------------------
  float moveLeftRight = 5.0f;
  float speedMoveLeftRight = 1.0f;
  float speedMoveBack = 1.0f;
  float numSpeedAct = 2.0f;
  float numSpeedAni = 3.0f;
  float jumpNormalHeight = 5.0f, speedJumpNormal = 1.0f;
  float jumpPowerHeight = 7.0f, speedJumpPower = 1.0f;
  float jumpRocketHeight = 20.0f, speedJumpRocket = 1.0f;
  float jumpJumperHeight = 20.0f, speedJumpJumper = 1.0f;
  float jumpCableHeight = 20.0f, speedJumpCable = 1.0f;
  float jumpBonusHeight = 10.0f, speedJumpBonus = 1.0f;
  float balloonHeight = 100.0f, speedBalloonFly = 1.0f;
  GameObject* pointCheckRay = nullptr;
  GameObject* myCollider = nullptr;
  GameObject* mySkis = nullptr;
  GameObject* pointShowHero = nullptr;

  // ---- character catalogue ---------------------------------------------------------
  std::string idHero = "001";
  std::string codeBody = "N01";
  float costHero = 10000.0f;
  int noteHero = 0;
  Sprite* iconSale = nullptr;
  Sprite* iconHero = nullptr;  // the character's picture on the character page's tile
  std::vector<GameObject*> listObjectHide;
  GameObject* modelIdelStun = nullptr;
  GameObject* modelIdelWin = nullptr;
  GameObject* modelIdelLose = nullptr;

  // The state the hero steps through is in its parts, one header each (the base classes
  // above): HeroLaneState, HeroJumpState, HeroContactState, HeroPowerUpState,
  // HeroBalloonState, HeroClipState. Their fields are reflected (and dumped) by their own
  // names, as the hero's.

  // ---- clip names (authored) ---------------------------------------------------------
  std::string aniRunNormal, aniRunMagnet, aniRunSkis, aniRunSkisMagnet, aniRunRocket,
      aniRunRocketMagnet, aniRunJumper, aniRunCable, aniRunCableMagnet, aniRunBonus;
  std::vector<std::string> aniJumpNormal, aniJumpMagnet, aniJumpSkis, aniJumpSkisMagnet,
      aniJumpPower, aniJumpMagnetPower, aniJumpSkisPower, aniJumpSkisMagnetPower;
  std::vector<std::string> aniDownNormal, aniDownMagnet, aniDownSkis, aniDownSkisMagnet;
  std::string aniLeftNormal, aniRightNormal, aniLeftMagnet, aniRightMagnet, aniLeftSkis,
      aniRightSkis, aniLeftSkisMagnet, aniRightSkisMagnet, aniLeftRocket, aniRightRocket,
      aniLeftRocketMagnet, aniRightRocketMagnet;
  std::vector<std::string> aniLeftCable, aniRightCable, aniLeftCableMagnet, aniRightCableMagnet;
  std::string aniLeftSkisWall, aniRightSkisWall, aniLeftSkisWallMagnet, aniRightSkisWallMagnet;
  std::string aniFallNormal, aniFallMagnet, aniFallSkis, aniFallSkisMagnet, aniFallRocket,
      aniFallJumper, aniFallCable;
  std::string aniDieFront, aniDieBack, aniDieBackScene, aniDieCatch;
  std::string aniMoveUp, aniMoveDown, aniDriver;
  std::string aniSideLeft, aniSideRight, aniCallSkis, aniIdleMenu, aniActionMenu, aniOhNoMenu;

  // ---- engine hooks ----------------------------------------------------------------
  void Awake() override;
  void Update() override;
  void OnCollisionEnter(const Collision& c) override;
  void OnCollisionExit(const Collision& c) override;
  void OnTriggerEnter(Collider* other) override;

  // ---- commands and operations -----------------------------------------------------
  void ReStart();
  void SetupShowMenu(int indexValue);
  void MoveLeft(bool checkMoreMove);
  void MoveRight(bool checkMoreMove);
  void MoveUp(bool checkMoreMove);
  void MoveDown(bool checkMoreMove);
  // Any command, as the input gives it: the four moves above, or the hoverboard (UseSkis).
  void Command(HeroCommand command, bool checkMoreMove);
  float GetGroundNear() override;
  Vec3 GetOldPoint() const { return oldPointBefore; }
  void SetLaneFollowItem(float pointItems);
  void BackHero(float timeMore);
  void HandleBackHero(float timeMore);
  void HandleOnTerrain();
  void AddForceHero(float value);
  void RemoveForceHero(bool sleep);
  void SetRigibodyNormal();
  void ResetStatus();
  bool ResetDown(bool addFore, bool checkDown);
  bool SetFallingAfterAction(bool addFore, bool checkDown);
  bool CheckNearGround(float heightCheck);
  void AutoControlLast();
  void JumpHero();
  void RemoveSpeedSlow();
  void RemoveGuide();

  // ---- contacts and crashes (HeroContacts.cpp) --------------------------------------
  void ColliderObjectSlowSpeed();
  void ColliderWithBarrier(TypeFalling typeDie);
  void GetCollWhenBack();
  void ShowPanelCrack();
  void ShowBoxSaveMe();
  void SetStopGame();
  void SetBackObjectFollow();
  void DestroyBalloon();

  // ---- balloon and bonus road (HeroBalloon.cpp) ---------------------------------------
  void StartBalloon(float pointXItems);
  void FlyBalloon();
  // The balloon has landed: the camera's height fog is reset and switched off.
  void LandBalloonFog();
  // The hero's blob shadow (its ShadowFixed) on or off, around the bonus road.
  void SetShadow(bool on);
  void RunFlyBalloon();
  void SetFallBalloon();
  // A run that starts while a balloon flight or the bonus transition was under way (left
  // through the pause dialog): no climb goes on, the carried balloon goes, the model shows.
  void ResetBalloonAndBonus();
  // During the balloon's drop and the fall after the bonus road: the fall slows just above
  // the ground (see HeroBalloon.cpp).
  void SlowDropNearGround();
  void StartBonusRoad(float pointXItems);
  void EatBonusBox();
  void SetDownBonusRoad(int typeAni);
  void CheckEffectBonusDone();
  // The bonus-road transition at the apex of the rise: true when the fall may start.
  bool BonusRoadApex();
  // The full-screen bonus backdrop: shown and given the trigger (hidden again by its own
  // close state).
  void TriggerBonusBackdrop(const char* trigger);

  // ---- power-ups (HeroItems.cpp) ----------------------------------------------------
  void RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy);
  void UseSkis();
  void RebornSkis();
  void RemoveSkisItem(bool setAni);
  void RemoveMagnetItem(bool setAni);
  void RemovePowerItem();
  void RemoveXPointItem();
  void RemoveRocketItem(bool setAni);
  void RemoveJumperItem(bool setAni);
  void RemoveCableItem(bool setAni);
  void RemoveProgress(TypeItems codeItem);
  void CreateEffectItemFly(float speedMore);
  void RemoveEffectItemFly();
  void ResetItemUse();
  void UpdateXPoint();
  void AudoHideChallenge();
  // True while a jetpack or head-start timer panel is shown (the flight holds at its apex).
  bool FlightPanelShown() const;

  // Timed calls by name.
  void UpdateFarEnemy();
  void CheckCeintBlock();

  // ---- clip states -----------------------------------------------------------------
  void CallAniNew(const std::string& clip, TypeAniRun typeAni, bool loopAni, float speedMore,
                  float speedAdd, float maxSpeed);
  float CallAniMenu(const std::string& clip, float speedAni, bool loopAni);
  bool CheckAniRunBasic() const;
  // True while a power-up's start or end may play the run type's clip (during the run).
  bool ItemClipsMayPlay() const;
  bool CheckAniAllowReturnRun() const;
  bool CheckAniAllowJump() const;
  bool CheckAniAllowDown() const;
  bool CheckAniAllowSkis() const;
  void ReturnRunBasic();
  void SetReturnRunBasic(bool autoReturn);
  void SetAniFalling();
  void SetAniAfterFall();
  void SetAniRemoveJumperRocketCable();
  void SetAniAddMagnet();
  void SetAniRemoveMagnet();
  void SetAniRemoveSkis();
  void SetAniAddRocket();
  void SetAniAddCable();
  void SetAniAddJumper();
  void SetAniAddBonus();
  void SetAniAddBalloon();
  // The run clip of the current run type (loop, at run speed).
  void PlayRunClip();

  RigidBody* body() const { return body_; }
  BoxCollider* box() const { return box_; }
  // Layers the hero's probes see: everything but the hero's own layer.
  uint32_t probeMask() const;

 private:
  void MoveSide(bool left, bool checkMoreMove);
  void ScaleBoxHeight(float share);
  void MoveHero(bool moveLeft);
  void RunMoveHero();
  void SetDoneMoveLeftRight();
  void RunJumpHero();
  void SetFallJumpHero();
  void RunBackHero();
  void SetDoneBackHero();
  void PlayMoveClip(bool left);
  void PlayJumpClip();
  void PlayDownClip();
  void SetGuideText(const char* key, float arrowAngle, bool hideArrow);
  bool InFlight() const;  // trampoline, jetpack or head-start flight
  // The push-back's crash check: the hero inside one of the obstacles collected at the bump.
  bool CheckInsideCollCheck();
  // Models attached to the character by name, on its body code.
  GameObject* AttachItem(GameObject* tmpl, const char* name);
  void RemoveItemModel(const char* name);
  void PlayEffect(GameObject* holder, bool play);
  // The chaser and the follow camera, found at every run start.
  void FindCompanions();
  const std::string& Pick(const std::vector<std::string>& list);
  // Camera follow time: handed to the follow camera (and kept in cameraTimeFollow).
  void ResetTimeFollow();
  void SetTimeFollow(float t);

  RigidBody* body_ = nullptr;
  BoxCollider* box_ = nullptr;
  std::string none_;
  CameraController* camera_ = nullptr;
  std::weak_ptr<void> cameraLife_;
  EnemyController* enemy_ = nullptr;
  std::weak_ptr<void> enemyLife_;
  // The hero's direct children that were showing when the bonus transition hid them.
  std::vector<GameObject*> hiddenForBonusObjects_;
  // Shows those children again (only those) and forgets them.
  void ShowBonusHidden();
  bool dropFromBonus_ = false;  // falling onto the normal scene after the bonus road
  // Seconds waited for the bonus backdrop to cover the screen (at the apex, at the return).
  float backdropWaited_ = 0.0f;
  // True when the backdrop covers the screen, or when it has been waited for too long (a
  // backdrop whose animator never reaches its covering state): then with a warning, once.
  bool BackdropCoversOrLate(float waitedMore);
  CameraController* Camera() const;
  EnemyController* Enemy() const;
  void TurnCameraPitchDown(float dt);

 public:
  float cameraTimeFollow = 0.0f;  // the follow time the camera reads (negative: its default)
};

void RegisterRunnerTypes();

}  // namespace tz
