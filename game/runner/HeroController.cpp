/*
 * Drives the hero by flags: a command starts an action and sets its flag, and Update moves the
 * lane change, jump, push-back and balloon climb on by one step per frame. A command that cannot
 * start yet may wait in a one-place queue, addMoreMove, which AutoControlLast serves after a lane
 * change or a landing. During these actions the code writes the position itself; afterwards
 * gravity and a downward push take over. numberLaneOld and oldPointBefore hold the place a bump
 * returns to. Awake must run first, because it fetches the body and the box sizes, and ReStart
 * then sets up a run.
 */
#include "game/runner/HeroController.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/Widgets.h"
#include "game/core/Modules.h"
#include "game/core/RunEndScreens.h"
#include "game/i18n/AllLanguages.h"
#include "game/runner/CameraController.h"
#include "game/runner/EnemyController.h"
#include "game/track/BarrierInformation.h"

namespace tz {

// Registers fields and methods under their own names as strings. UpdateFarEnemy and
// CheckCeintBlock are also started by string in ReStart, so renaming one of them means changing
// the member, this entry and that string together.
TZ_REFLECT(HeroController) {
  t.ListInstances();  // dumps and script calls find it without a tree walk
  t.Field("moveLeftRight", &HeroController::moveLeftRight)
      .Field("speedMoveLeftRight", &HeroController::speedMoveLeftRight)
      .Field("speedMoveBack", &HeroController::speedMoveBack)
      .Field("numSpeedAct", &HeroController::numSpeedAct)
      .Field("numSpeedAni", &HeroController::numSpeedAni)
      .Field("jumpNormalHeight", &HeroController::jumpNormalHeight)
      .Field("speedJumpNormal", &HeroController::speedJumpNormal)
      .Field("jumpPowerHeight", &HeroController::jumpPowerHeight)
      .Field("speedJumpPower", &HeroController::speedJumpPower)
      .Field("jumpRocketHeight", &HeroController::jumpRocketHeight)
      .Field("speedJumpRocket", &HeroController::speedJumpRocket)
      .Field("jumpJumperHeight", &HeroController::jumpJumperHeight)
      .Field("speedJumpJumper", &HeroController::speedJumpJumper)
      .Field("jumpCableHeight", &HeroController::jumpCableHeight)
      .Field("speedJumpCable", &HeroController::speedJumpCable)
      .Field("jumpBonusHeight", &HeroController::jumpBonusHeight)
      .Field("speedJumpBonus", &HeroController::speedJumpBonus)
      .Field("balloonHeight", &HeroController::balloonHeight)
      .Field("speedBalloonFly", &HeroController::speedBalloonFly)
      .Field("pointCheckRay", &HeroController::pointCheckRay)
      .Field("myCollider", &HeroController::myCollider)
      .Field("mySkis", &HeroController::mySkis)
      .Field("pointShowHero", &HeroController::pointShowHero)
      .Field("idHero", &HeroController::idHero)
      .Field("codeBody", &HeroController::codeBody)
      .Field("costHero", &HeroController::costHero)
      .Field("noteHero", &HeroController::noteHero)
      .Field("iconSale", &HeroController::iconSale)
      .Field("iconHero", &HeroController::iconHero)
      .Field("listObjectHide", &HeroController::listObjectHide)
      .Field("modelIdelStun", &HeroController::modelIdelStun)
      .Field("modelIdelWin", &HeroController::modelIdelWin)
      .Field("modelIdelLose", &HeroController::modelIdelLose)
      .Field("statusHero", &HeroController::statusHero)
      .Field("numberLaneOld", &HeroController::numberLaneOld)
      .Field("numberLaneNew", &HeroController::numberLaneNew)
      .Field("oldPointBefore", &HeroController::oldPointBefore)
      .Field("mesStartMove", &HeroController::mesStartMove)
      .Field("doneMoveLeftRight", &HeroController::doneMoveLeftRight)
      .Field("stopMoveLeftRight", &HeroController::stopMoveLeftRight)
      .Field("speedMove", &HeroController::speedMove)
      .Field("sightCheckMove", &HeroController::sightCheckMove)
      .Field("addMoreMove", &HeroController::addMoreMove)
      .Field("mesStartJump", &HeroController::mesStartJump)
      .Field("doneJumpHero", &HeroController::doneJumpHero)
      .Field("speedJump", &HeroController::speedJump)
      .Field("maxHeightJump", &HeroController::maxHeightJump)
      .Field("timeBeginJump", &HeroController::timeBeginJump)
      .Field("timeLerpJump", &HeroController::timeLerpJump)
      .Field("countTimeFallNormal", &HeroController::countTimeFallNormal)
      .Field("timeFallNormal", &HeroController::timeFallNormal)
      .Field("countTimeFallPower", &HeroController::countTimeFallPower)
      .Field("timeFallPower", &HeroController::timeFallPower)
      .Field("countTimeFallJumper", &HeroController::countTimeFallJumper)
      .Field("timeFallJumper", &HeroController::timeFallJumper)
      .Field("checkFalling", &HeroController::checkFalling)
      .Field("isDown", &HeroController::isDown)
      .Field("mesStartBack", &HeroController::mesStartBack)
      .Field("doneBackHero", &HeroController::doneBackHero)
      .Field("speedBack", &HeroController::speedBack)
      .Field("sightCheckBack", &HeroController::sightCheckBack)
      .Field("handleJumpSkisWall", &HeroController::handleJumpSkisWall)
      .Field("originScaleY", &HeroController::originScaleY)
      .Field("originScaleX", &HeroController::originScaleX)
      .Field("originPointY", &HeroController::originPointY)
      .Field("onlyShowMenu", &HeroController::onlyShowMenu)
      .Field("typeCollider", &HeroController::typeCollider)
      .Field("checkEnterExitCol", &HeroController::checkEnterExitCol)
      .Field("overBonusRoad", &HeroController::overBonusRoad)
      .Field("aniHero", &HeroController::aniHero)
      .Field("mesAniRunNow", &HeroController::mesAniRunNow)
      .Field("typeAniRun", &HeroController::typeAniRun)
      .Field("itemCamera", &HeroController::itemCamera)
      .Field("saveMeOffered", &HeroController::saveMeOffered)
      .Field("skisNow", &HeroController::skisNow)
      .Field("skisHide", &HeroController::skisHide)
      .Field("valueChallenge", &HeroController::valueChallenge)
      .Field("indexChallenge", &HeroController::indexChallenge)
      .Field("myHotAirBalloon", &HeroController::myHotAirBalloon)
      .Field("speedFlying", &HeroController::speedFlying)
      .Field("timeFlying", &HeroController::timeFlying)
      .Field("runTimeFlying", &HeroController::runTimeFlying)
      .Field("isFlying", &HeroController::isFlying)
      .Field("mesFlyBalloon", &HeroController::mesFlyBalloon)
      .Field("hideMeshBonus", &HeroController::hideMeshBonus)
      .Field("cameraTimeFollow", &HeroController::cameraTimeFollow);
// The macro makes the registered name from the member's own name, so the two cannot drift apart.
// It is undefined right after the list to keep it out of the rest of the code.
#define TZ_CLIP(n) t.Field(#n, &HeroController::n)
  TZ_CLIP(aniRunNormal);
  TZ_CLIP(aniRunMagnet);
  TZ_CLIP(aniRunSkis);
  TZ_CLIP(aniRunSkisMagnet);
  TZ_CLIP(aniRunRocket);
  TZ_CLIP(aniRunRocketMagnet);
  TZ_CLIP(aniRunJumper);
  TZ_CLIP(aniRunCable);
  TZ_CLIP(aniRunCableMagnet);
  TZ_CLIP(aniRunBonus);
  TZ_CLIP(aniJumpNormal);
  TZ_CLIP(aniJumpMagnet);
  TZ_CLIP(aniJumpSkis);
  TZ_CLIP(aniJumpSkisMagnet);
  TZ_CLIP(aniJumpPower);
  TZ_CLIP(aniJumpMagnetPower);
  TZ_CLIP(aniJumpSkisPower);
  TZ_CLIP(aniJumpSkisMagnetPower);
  TZ_CLIP(aniDownNormal);
  TZ_CLIP(aniDownMagnet);
  TZ_CLIP(aniDownSkis);
  TZ_CLIP(aniDownSkisMagnet);
  TZ_CLIP(aniLeftNormal);
  TZ_CLIP(aniRightNormal);
  TZ_CLIP(aniLeftMagnet);
  TZ_CLIP(aniRightMagnet);
  TZ_CLIP(aniLeftSkis);
  TZ_CLIP(aniRightSkis);
  TZ_CLIP(aniLeftSkisMagnet);
  TZ_CLIP(aniRightSkisMagnet);
  TZ_CLIP(aniLeftRocket);
  TZ_CLIP(aniRightRocket);
  TZ_CLIP(aniLeftRocketMagnet);
  TZ_CLIP(aniRightRocketMagnet);
  TZ_CLIP(aniLeftCable);
  TZ_CLIP(aniRightCable);
  TZ_CLIP(aniLeftCableMagnet);
  TZ_CLIP(aniRightCableMagnet);
  TZ_CLIP(aniLeftSkisWall);
  TZ_CLIP(aniRightSkisWall);
  TZ_CLIP(aniLeftSkisWallMagnet);
  TZ_CLIP(aniRightSkisWallMagnet);
  TZ_CLIP(aniFallNormal);
  TZ_CLIP(aniFallMagnet);
  TZ_CLIP(aniFallSkis);
  TZ_CLIP(aniFallSkisMagnet);
  TZ_CLIP(aniFallRocket);
  TZ_CLIP(aniFallJumper);
  TZ_CLIP(aniFallCable);
  TZ_CLIP(aniDieFront);
  TZ_CLIP(aniDieBack);
  TZ_CLIP(aniDieBackScene);
  TZ_CLIP(aniDieCatch);
  TZ_CLIP(aniMoveUp);
  TZ_CLIP(aniMoveDown);
  TZ_CLIP(aniDriver);
  TZ_CLIP(aniSideLeft);
  TZ_CLIP(aniSideRight);
  TZ_CLIP(aniCallSkis);
  TZ_CLIP(aniIdleMenu);
  TZ_CLIP(aniActionMenu);
  TZ_CLIP(aniOhNoMenu);
#undef TZ_CLIP
  t.Method("ReStart", &HeroController::ReStart)
      .Method("SetupShowMenu", &HeroController::SetupShowMenu)
      .Method("MoveLeft", &HeroController::MoveLeft)
      .Method("MoveRight", &HeroController::MoveRight)
      .Method("MoveUp", &HeroController::MoveUp)
      .Method("MoveDown", &HeroController::MoveDown)
      .Method("GetGroundNear", &HeroController::GetGroundNear)
      .Method("SetLaneFollowItem", &HeroController::SetLaneFollowItem)
      .Method("BackHero", &HeroController::BackHero)
      .Method("HandleBackHero", &HeroController::HandleBackHero)
      .Method("HandleOnTerrain", &HeroController::HandleOnTerrain)
      .Method("AddForceHero", &HeroController::AddForceHero)
      .Method("RemoveForceHero", &HeroController::RemoveForceHero)
      .Method("SetRigibodyNormal", &HeroController::SetRigibodyNormal)
      .Method("ResetStatus", &HeroController::ResetStatus)
      .Method("ResetDown", &HeroController::ResetDown)
      .Method("SetFallingAfterAction", &HeroController::SetFallingAfterAction)
      .Method("CheckNearGround", &HeroController::CheckNearGround)
      .Method("AutoControlLast", &HeroController::AutoControlLast)
      .Method("JumpHero", &HeroController::JumpHero)
      .Method("RemoveSpeedSlow", &HeroController::RemoveSpeedSlow)
      .Method("RemoveGuide", &HeroController::RemoveGuide)
      .Method("UpdateFarEnemy", &HeroController::UpdateFarEnemy)
      .Method("CheckCeintBlock", &HeroController::CheckCeintBlock)
      .Method("ReturnRunBasic", &HeroController::ReturnRunBasic)
      .Method("SetReturnRunBasic", &HeroController::SetReturnRunBasic)
      .Method("SetAniFalling", &HeroController::SetAniFalling)
      .Method("SetAniAfterFall", &HeroController::SetAniAfterFall)
      .Method("SetAniRemoveJumperRocketCable", &HeroController::SetAniRemoveJumperRocketCable)
      .Method("SetAniAddMagnet", &HeroController::SetAniAddMagnet)
      .Method("SetAniRemoveMagnet", &HeroController::SetAniRemoveMagnet)
      .Method("SetAniRemoveSkis", &HeroController::SetAniRemoveSkis)
      .Method("SetAniAddRocket", &HeroController::SetAniAddRocket)
      .Method("SetAniAddCable", &HeroController::SetAniAddCable)
      .Method("SetAniAddJumper", &HeroController::SetAniAddJumper)
      .Method("SetAniAddBonus", &HeroController::SetAniAddBonus)
      .Method("SetAniAddBalloon", &HeroController::SetAniAddBalloon)
      .Method("ColliderObjectSlowSpeed", &HeroController::ColliderObjectSlowSpeed)
      .Method("ColliderWithBarrier", &HeroController::ColliderWithBarrier)
      .Method("GetCollWhenBack", &HeroController::GetCollWhenBack)
      .Method("ShowPanelCrack", &HeroController::ShowPanelCrack)
      .Method("ShowBoxSaveMe", &HeroController::ShowBoxSaveMe)
      .Method("SetStopGame", &HeroController::SetStopGame)
      .Method("SetBackObjectFollow", &HeroController::SetBackObjectFollow)
      .Method("DestroyBalloon", &HeroController::DestroyBalloon)
      .Method("FlyBalloon", &HeroController::FlyBalloon)
      .Method("RunFlyBalloon", &HeroController::RunFlyBalloon)
      .Method("SetFallBalloon", &HeroController::SetFallBalloon)
      .Method("SetDownBonusRoad", &HeroController::SetDownBonusRoad)
      .Method("CheckEffectBonusDone", &HeroController::CheckEffectBonusDone)
      .Method("RunFunctionItem", &HeroController::RunFunctionItem)
      .Method("UseSkis", &HeroController::UseSkis)
      .Method("RebornSkis", &HeroController::RebornSkis)
      .Method("RemoveSkisItem", &HeroController::RemoveSkisItem)
      .Method("RemoveMagnetItem", &HeroController::RemoveMagnetItem)
      .Method("RemovePowerItem", &HeroController::RemovePowerItem)
      .Method("RemoveXPointItem", &HeroController::RemoveXPointItem)
      .Method("RemoveRocketItem", &HeroController::RemoveRocketItem)
      .Method("RemoveJumperItem", &HeroController::RemoveJumperItem)
      .Method("RemoveCableItem", &HeroController::RemoveCableItem)
      .Method("RemoveProgress", &HeroController::RemoveProgress)
      .Method("CreateEffectItemFly", &HeroController::CreateEffectItemFly)
      .Method("RemoveEffectItemFly", &HeroController::RemoveEffectItemFly)
      .Method("ResetItemUse", &HeroController::ResetItemUse)
      .Method("UpdateXPoint", &HeroController::UpdateXPoint)
      .Method("AudoHideChallenge", &HeroController::AudoHideChallenge);
}

// ---- engine hooks -------------------------------------------------------------------

void HeroController::Awake() {
  // The body may be missing, and SetupShowMenu drops it later, so code that uses body_ tests it
  // first.
  body_ = gameObject()->GetComponent<RigidBody>();
  if (myCollider) {
    // The box's scale and height are read once, before a roll has changed them. ScaleBoxHeight
    // multiplies these stored values and not the current ones, so repeated rolls do not shrink the
    // box further and further.
    box_ = myCollider->GetComponent<BoxCollider>();
    originScaleY = myCollider->transform().localScale().y;
    originScaleX = myCollider->transform().localScale().x;
    originPointY = myCollider->transform().localPosition().y;
  }
  // A clip player that is already set is kept; the object's own one is only the fallback.
  if (!aniHero) aniHero = gameObject()->GetComponent<Animation>();
}

// Covers the three item flights only. The balloon climb and the rise to the bonus road are told
// apart by statusGame, which is why several guards test both.
bool HeroController::InFlight() const {
  return Modules::useJumper || Modules::useRocket || Modules::useCable;
}

// Sets the bits of all layers except the hero's own. On layer 8, for example, bit 256 is cleared,
// so a ray that starts at the hero is not stopped by something on the hero's layer.
uint32_t HeroController::probeMask() const { return ~(1u << gameObject()->layer()); }

// The steps run in a fixed order and each returns at once when its flag is off. A lane change and
// a push-back do not pull at x together: BackHero clears mesStartMove, and MoveSide refuses a new
// move until doneBackHero is true again.
void HeroController::Update() {
  if (onlyShowMenu >= 1 || Modules::statusGame == StatusGame::stop) return;
  ReturnRunBasic();
  RunMoveHero();
  RunJumpHero();
  RunBackHero();
  RunFlyBalloon();
  // JumpHero and BackHero put the body to sleep to kill its motion. It is woken here because a
  // sleeping body is left out of the simulation.
  if (body_ && body_->IsSleeping()) body_->WakeUp();
  // The status is read again because a step above can change it: RunBackHero may crash the hero,
  // and the bounds test below must not end that run a second time.
  if (Modules::statusGame != StatusGame::play) return;
  Vec3 p = transform().position();
  // Tested before the general bounds, so that a fall from the bonus road is caught at -5 and never
  // gets as far as the -50 that ends the run.
  if (Modules::useBonus && p.y < -5.0f) {
    // Falling off the bonus road drops the hero back onto the track.
    SetDownBonusRoad(0);
    return;
  }
  // Outside these bounds the hero has left the track, for example at x = 10.5. Setting the status
  // to over also keeps this block from running again on the next frame.
  if (p.y < -50.0f || p.x > 10.0f || p.x < -10.0f) {
    Modules::startViewOnline = false;
    Modules::statusGame = StatusGame::over;
    // The run ends at once, without the save-me offer: the game-over sequence of the run-end
    // screens (scenes without them just stop here).
    if (RunEndScreens* screens = RunEndScreens::Get()) screens->HandleGameOver();
  }
}

// ---- run start ----------------------------------------------------------------------

void HeroController::ReStart() {
  // A display copy has no run to start.
  if (onlyShowMenu >= 1) return;
  // The camera has to be looked up before ResetTimeFollow below, which passes the reset on to it.
  FindCompanions();
  saveMeOffered = false;
  listCollCheck.clear();
  ResetTimeFollow();
  mesStartMove = false;
  doneMoveLeftRight = true;
  mesStartJump = false;
  doneJumpHero = true;
  mesStartBack = false;
  doneBackHero = true;
  // The action flags are settled first because ResetDown ends in SetFallingAfterAction, which
  // gives the body its gravity back only when doneJumpHero is true.
  ResetDown(false, false);
  numberLaneOld = numberLaneNew = 0;
  handleJumpSkisWall = 0;
  addMoreMove = HeroCommand::none;
  // The hero goes to the middle lane at z 0 but keeps its height; the push from AddForceHero below
  // brings it down to the ground.
  Vec3 p = transform().position();
  transform().setPosition({0.0f, p.y, 0.0f});
  oldPointBefore = transform().position();
  overBonusRoad = false;
  ResetBalloonAndBonus();
  checkFalling = false;
  AddForceHero(7.0f);
  statusHero = StatusHero::run;
  typeAniRun = TypeAniRun::runNormal;
  PlayRunClip();
  // Pending timers are dropped before the new ones are set. Without this a second start would
  // leave two CheckCeintBlock repeats running side by side.
  CancelInvoke();
  Invoke("UpdateFarEnemy", static_cast<float>(Modules::timeFarEnemy));
  InvokeRepeating("CheckCeintBlock", 0.5f, 0.5f);
}

// A value of 1 or more turns the hero into a menu figure: Update, ReStart and the contact handlers
// then return at once. A later call with 0 does not bring the body back, since body_ is fetched in
// Awake only.
void HeroController::SetupShowMenu(int indexValue) {
  onlyShowMenu = indexValue;
  if (indexValue >= 1 && body_) {
    // A display copy takes no part in physics.
    body_->setEnabled(false);
    body_ = nullptr;
  }
}

// ---- lateral moves ------------------------------------------------------------------

void HeroController::MoveLeft(bool checkMoreMove) { MoveSide(true, checkMoreMove); }
void HeroController::MoveRight(bool checkMoreMove) { MoveSide(false, checkMoreMove); }

// The two lateral commands mirror each other: left queues 1, refuses going out from lane -1,
// advances the guide from step 0; right queues 2, refuses from lane 1, advances from step 1.
void HeroController::MoveSide(bool left, bool checkMoreMove) {
  if (Modules::statusGame != StatusGame::play) return;
  // The queue holds one command, so a later one replaces the earlier. With checkMoreMove false the
  // command is simply lost while the hero is busy.
  if (!doneBackHero || !doneMoveLeftRight) {
    if (checkMoreMove) addMoreMove = left ? HeroCommand::left : HeroCommand::right;
    return;
  }
  // In a plain run the hero may steer out of the outer lane. From lane -1 a left move aims at lane
  // -2, and a side bump on the way sends the hero back, because numberLaneOld is still -1.
  bool outward = left ? numberLaneOld < 0 : numberLaneOld > 0;
  if (outward && (Modules::gameGuide == "YES" || Modules::useBonus || InFlight())) return;
  // Only the move the guide is waiting for advances it: a left at step 0 leads to step 1 and asks
  // for a right, and a right at step 1 leads to step 2 and asks for a jump.
  if (Modules::gameGuide == "YES" && Modules::stepGuide == (left ? 0 : 1)) {
    Modules::stepGuide += 1;
    if (left)
      SetGuideText("playSwipeRight", 180.0f, false);
    else
      SetGuideText("playSwipeUp", 270.0f, false);
  }
  Modules::PlayAudioClipFree(Modules::audioSwipeMove, false);
  MoveHero(left);
  // During a plain jump or a fall the current clip is left to play on. A flight also has
  // doneJumpHero false, but there the side clip is wanted, hence the InFlight test.
  bool normalJump = !doneJumpHero && !InFlight();
  if (!normalJump && !checkFalling) PlayMoveClip(left);
}

void HeroController::MoveHero(bool moveLeft) {
  // On a wall ride a move towards the wall is ignored: 1 is the left wall and blocks left, 2 is
  // the right wall and blocks right. numberLaneNew is set back first, since the move that led to
  // the wall never arrived. A move away from the wall carries on below.
  if (handleJumpSkisWall != 0) {
    numberLaneNew = numberLaneOld;
    if ((moveLeft && handleJumpSkisWall == 1) || (!moveLeft && handleJumpSkisWall == 2)) return;
  }
  // Changing lanes ends a roll. Both arguments are false, so this neither pushes the hero down nor
  // starts a fall; SetDoneMoveLeftRight checks for that at the end.
  ResetDown(false, false);
  speedMove = numSpeedAct * speedMoveLeftRight;
  ResetTimeFollow();
  Vec3 p = transform().position();
  // This is the centre of the lane being left, and BackHero aims at its x. With a lane width of 4,
  // a move out of lane 1 stores x = 4.
  oldPointBefore = {numberLaneOld * moveLeftRight, p.y, 0.0f};
  doneMoveLeftRight = false;
  // numberLaneOld stays as it is until the hero arrives, so an interrupted move still knows its
  // starting lane. The sign kept in sightCheckMove is used for the arrival test in RunMoveHero.
  numberLaneNew = numberLaneOld + (moveLeft ? -1 : 1);
  sightCheckMove = numberLaneNew < numberLaneOld ? -1 : 1;
  stopMoveLeftRight = false;
  mesStartMove = true;
  addMoreMove = HeroCommand::none;
}

void HeroController::RunMoveHero() {
  // The balloon climb and the bonus transition cancel a lane change where it stands, without
  // snapping to a lane.
  if (Modules::statusGame == StatusGame::flyScene ||
      Modules::statusGame == StatusGame::bonusEffect) {
    mesStartMove = false;
    return;
  }
  if (!mesStartMove || stopMoveLeftRight) return;
  Vec3 p = transform().position();
  // The target takes the hero's current y, so a jump running at the same time keeps its height. z
  // is always drawn to 0.
  Vec3 target{numberLaneNew * moveLeftRight, p.y, 0.0f};
  transform().setPosition(MoveTowards(p, target, speedMove * world().clock().deltaTime()));
  // The remaining distance times the direction stays positive until arrival. Moving left to -4
  // from -3 gives -1 * -1 = 1, so it goes on; at -4 the product is 0 and the move ends. Having
  // passed the target would end it too.
  if ((target.x - transform().position().x) * sightCheckMove <= 0.0f) SetDoneMoveLeftRight();
}

// The new lane counts from here on: a bump before this point returns the hero to the old lane, a
// bump after it to the new one.
void HeroController::SetDoneMoveLeftRight() {
  handleJumpSkisWall = 0;
  RemoveSpeedSlow();
  mesStartMove = false;
  doneMoveLeftRight = true;
  Vec3 p = transform().position();
  transform().setPosition({numberLaneNew * moveLeftRight, p.y, 0.0f});
  numberLaneOld = numberLaneNew;
  oldPointBefore = transform().position();
  // The ground in the new lane may be lower, so this pushes the hero down and starts a fall if
  // nothing is near below. It does nothing while a jump still owns the body.
  SetFallingAfterAction(true, true);
  // The queue is served last because MoveSide needs doneMoveLeftRight set and numberLaneOld up to
  // date.
  AutoControlLast();
}

void HeroController::AutoControlLast() {
  if (Modules::statusGame != StatusGame::play) return;
  // The queued command is not cleared here. MoveHero, JumpHero and MoveDown clear it when they
  // really start, and passing true queues it again if it is still blocked. Unlike a direct
  // command, a queued side move is not run from the outer lane on its side.
  switch (addMoreMove) {
    case HeroCommand::left:
      if (numberLaneOld != -1) MoveLeft(true);
      break;
    case HeroCommand::right:
      if (numberLaneOld != 1) MoveRight(true);
      break;
    case HeroCommand::up:
      MoveUp(true);
      break;
    case HeroCommand::down:
      MoveDown(true);
      break;
    case HeroCommand::hoverboard:
    case HeroCommand::none:
      break;
  }
}

// The hoverboard goes straight to UseSkis and ignores checkMoreMove, so it never enters the queue.
void HeroController::Command(HeroCommand command, bool checkMoreMove) {
  switch (command) {
    case HeroCommand::left:
      MoveLeft(checkMoreMove);
      break;
    case HeroCommand::right:
      MoveRight(checkMoreMove);
      break;
    case HeroCommand::up:
      MoveUp(checkMoreMove);
      break;
    case HeroCommand::down:
      MoveDown(checkMoreMove);
      break;
    case HeroCommand::hoverboard:
      UseSkis();
      break;
    case HeroCommand::none:
      break;
  }
}

// ---- jumps --------------------------------------------------------------------------

void HeroController::MoveUp(bool checkMoreMove) {
  if (Modules::statusGame != StatusGame::play) return;
  // doneMoveLeftRight is not tested, so the hero can jump in the middle of a lane change. A jump,
  // a push-back or a clip that forbids jumping makes the command wait.
  if (!doneBackHero || !doneJumpHero || !CheckAniAllowJump()) {
    if (checkMoreMove) addMoreMove = HeroCommand::up;
    return;
  }
  if (Modules::gameGuide == "YES" && Modules::stepGuide == 2) {
    Modules::stepGuide = 3;
    SetGuideText("playSwipeDown", 90.0f, false);
  }
  Modules::PlayAudioClipFree(Modules::audioSwipeUp, false);
  // Sound, clip and status belong to the command and not to JumpHero, because the wall ride also
  // calls JumpHero and then plays a clip of its own.
  JumpHero();
  PlayJumpClip();
  statusHero = StatusHero::jump;
}

void HeroController::JumpHero() {
  // Any falling speed is cleared first, since from here on RunJumpHero sets the height by
  // position.
  RemoveForceHero(true);
  ResetDown(false, false);
  checkFalling = false;
  Vec3 p = transform().position();
  if (doneMoveLeftRight && doneJumpHero && doneBackHero)
    oldPointBefore = {numberLaneOld * moveLeftRight, p.y, 0.0f};
  if (body_) body_->setKinematic(false);
  countTimeFallNormal = 0.0f;
  bool kinematic = false;
  bool flight = true;
  // The cases are tried in a fixed order: the rise to the bonus road, then jumper, rocket and
  // cable, and last the plain jump.
  if (Modules::statusGame == StatusGame::bonusEffect && !overBonusRoad) {
    speedJump = numSpeedAct * speedJumpBonus;
    kinematic = true;
    timeLerpJump = 0.02f;
    // Flight heights are absolute, while a plain jump adds its height to the current y. From y =
    // 2, a plain height of 5 gives an apex of 7, but a flight height of 30 gives 30 whatever the
    // start.
    maxHeightJump = jumpBonusHeight;
    Modules::startBonusRoad = false;
    TriggerBonusBackdrop("TriOpen");
  } else if (Modules::useJumper) {
    speedJump = numSpeedAct * speedJumpJumper;
    kinematic = true;
    timeLerpJump = 0.03f;
    maxHeightJump = jumpJumperHeight;
    countTimeFallJumper = 0.0f;
    Modules::PlayAudioClipFree(Modules::audioTrapoline, false);
  } else if (Modules::useRocket) {
    speedJump = numSpeedAct * speedJumpRocket;
    kinematic = true;
    timeLerpJump = 0.02f;
    maxHeightJump = jumpRocketHeight;
    Modules::PlayAudioClipFree(Modules::audioRocket, false);
  } else if (Modules::useCable) {
    speedJump = numSpeedAct * speedJumpCable;
    kinematic = true;
    timeLerpJump = 0.02f;
    maxHeightJump = jumpCableHeight;
    Modules::PlayAudioClipFree(Modules::audioCable, false);
  } else {
    flight = false;
    bool power = false;
    // The high jump needs room overhead. With the hero at y = 0 and jumpPowerHeight 10, a ceiling
    // has to be above 13.6; a lower one gives the normal height. No hit at all counts as room.
    if (Modules::usePower) {
      RaycastHit hit;
      Vec3 from = pointCheckRay ? pointCheckRay->transform().position() : p;
      bool blocked =
          PhysicsWorld::Of(world()).Raycast(from, {0, 1, 0}, hit, kInfinity, probeMask());
      power = !blocked || hit.point.y > p.y + jumpPowerHeight + 3.6f;
    }
    if (power) {
      speedJump = numSpeedAct * speedJumpPower;
      maxHeightJump = p.y + jumpPowerHeight;
    } else {
      speedJump = numSpeedAct * speedJumpNormal;
      maxHeightJump = p.y + jumpNormalHeight;
    }
    timeLerpJump = 1.0f;
    // Cleared even when a low ceiling forced the normal height, because SetFallJumpHero decides by
    // usePower alone and holds the apex in both cases.
    if (Modules::usePower) countTimeFallPower = 0.0f;
  }
  // Gravity is off for the whole rise, otherwise it would pull against the positions RunJumpHero
  // writes. Flights also make the body kinematic.
  if (body_) {
    body_->setKinematic(kinematic);
    body_->setUseGravity(false);
  }
  doneJumpHero = false;
  mesStartJump = true;
  addMoreMove = HeroCommand::none;
  timeBeginJump = 1.0f;
  // For a flight the follow time grows with height: a factor of 0.02 at y = 10 gives 0.2. A plain
  // jump gets the fixed value 1.
  SetTimeFollow(flight ? timeLerpJump * p.y : timeLerpJump);
}

void HeroController::RunJumpHero() {
  if (Modules::statusGame == StatusGame::flyScene) {
    mesStartJump = false;
    return;
  }
  if (!mesStartJump) return;
  // The rise slows down because the divisor grows by 0.01 per frame, from 1 to at most 1.5. A
  // speedJump of 30 has dropped to 20 after 50 frames. The growth counts frames, not seconds.
  timeBeginJump = std::min(timeBeginJump + 0.01f, 1.5f);
  Vec3 p = transform().position();
  // x is the hero's own, so a lane change in the same frame is not undone.
  Vec3 target{p.x, maxHeightJump, 0.0f};
  float step = speedJump / timeBeginJump * world().clock().deltaTime();
  transform().setPosition(MoveTowards(p, target, step));
  p = transform().position();
  // mesStartJump stays set at the apex, so SetFallJumpHero is called again on following frames
  // until it lets the hero fall. That is what holds the hero in the air.
  if (target.y - p.y <= 0.0f) {
    SetFallJumpHero();
  } else if (InFlight()) {
    SetTimeFollow(timeLerpJump * p.y);
    TurnCameraPitchDown(world().clock().deltaTime());
  }
}

void HeroController::SetFallJumpHero() {
  if (handleJumpSkisWall != 0) {
    // The side-wall ride ends at the apex of its jump.
    handleJumpSkisWall = 0;
    // The obstacles are collected before BackHero starts, so that RunBackHero checks against those
    // around the hero now.
    GetCollWhenBack();
    if (doneBackHero) {
      // The push-back runs at half speed here, against full speed after a side bump.
      BackHero(0.5f);
      doneMoveLeftRight = true;
      stopMoveLeftRight = true;
    }
  }
  RemoveSpeedSlow();
  // A jetpack or head-start flight holds the hero at the apex while its panel is shown.
  if (FlightPanelShown()) return;
  // Rising into the bonus road: the hero waits at the apex while the bonus scene is laid.
  if (Modules::statusGame == StatusGame::bonusEffect && !overBonusRoad && !BonusRoadApex()) return;
  float dt = world().clock().deltaTime();
  // The waits follow one another, since a counter starts only once the wait before it is over.
  // With 2 seconds for the jumper, 1 for the power and 0.1 for the normal one, the hero hangs for
  // about 3.1 seconds.
  if (Modules::useJumper) {
    countTimeFallJumper += dt;
    if (countTimeFallJumper < timeFallJumper) return;
  }
  if (Modules::usePower) {
    countTimeFallPower += dt;
    if (countTimeFallPower < timeFallPower) return;
  }
  countTimeFallNormal += dt;
  if (countTimeFallNormal < timeFallNormal) return;
  // Only the rise ends here. doneJumpHero stays false, so a jump command during the fall is queued
  // until a contact or a roll sets it.
  mesStartJump = false;
  checkFalling = true;
  // This comes before the push below, because a kinematic body does not answer to a velocity
  // change.
  SetRigibodyNormal();
  Vec3 p = transform().position();
  oldPointBefore = {numberLaneOld * moveLeftRight, p.y, 0.0f};
  AddForceHero(7.0f);
  // The flight ends with its fall clip.
  if (Modules::useJumper) RemoveJumperItem(true);
  if (Modules::useRocket) RemoveRocketItem(true);
  if (Modules::useCable) RemoveCableItem(true);
  ResetTimeFollow();
}

// ---- rolls --------------------------------------------------------------------------

void HeroController::MoveDown(bool checkMoreMove) {
  if (Modules::statusGame != StatusGame::play) return;
  // A plain jump does not block a roll: rolling in the air cuts the jump short. A flight does
  // block it.
  if (!doneBackHero || isDown || InFlight()) {
    if (checkMoreMove) addMoreMove = HeroCommand::down;
    return;
  }
  if (Modules::gameGuide == "YES" && Modules::stepGuide == 3) {
    Modules::stepGuide = 4;
    SetGuideText("playUseHoverboard", 0.0f, true);
  }
  Modules::PlayAudioClipFree(Modules::audioSwipeDown, false);
  SetRigibodyNormal();
  // The push is much stronger than the usual 7, so a hero in the air drops fast into the roll.
  AddForceHero(20.0f);
  PlayDownClip();
  // The box is halved before isDown is set; ResetDown restores both, and does so only when isDown
  // is true.
  ScaleBoxHeight(0.5f);
  isDown = true;
  mesStartJump = false;
  doneJumpHero = true;
  addMoreMove = HeroCommand::none;
  // Rolling off a wall ride sends the hero back to its lane. BackHero stops the push given above
  // and turns gravity off, so the hero keeps its height until SetDoneBackHero restores gravity and
  // pushes it down.
  if (handleJumpSkisWall != 0) GetCollWhenBack();
  if (handleJumpSkisWall != 0 && doneBackHero) {
    BackHero(1.0f);
    doneMoveLeftRight = true;
    stopMoveLeftRight = true;
  }
}

// The collision box's height and centre as a share of their values at creation: 0.5 while
// rolling, 1 otherwise.
void HeroController::ScaleBoxHeight(float share) {
  // Scaling height and centre by the same share keeps the feet in place. A unit box of scale 2
  // centred at 1 reaches down to 0; at 0.5 its scale is 1 and its centre 0.5, which still reaches
  // down to 0.
  if (!myCollider) return;
  Transform& t = myCollider->transform();
  Vec3 s = t.localScale();
  t.setLocalScale({s.x, originScaleY * share, s.z});
  Vec3 lp = t.localPosition();
  t.setLocalPosition({lp.x, originPointY * share, lp.z});
}

bool HeroController::ResetDown(bool addFore, bool checkDown) {
  // Callers may call this at any time, since nothing happens unless the hero is rolling. The
  // result is true only when standing up turned into a fall.
  if (!isDown) return false;
  handleJumpSkisWall = 0;
  RemoveSpeedSlow();
  // Cleared before the call below, because SetFallingAfterAction starts no fall while isDown is
  // set.
  isDown = false;
  ScaleBoxHeight(1.0f);
  return SetFallingAfterAction(addFore, checkDown);
}

// ---- push-back ----------------------------------------------------------------------

void HeroController::BackHero(float timeMore) {
  // Starts the way back to oldPointBefore. timeMore multiplies the speed, so 0.5 takes twice as
  // long. The caller has to test doneBackHero first and to set doneMoveLeftRight and
  // stopMoveLeftRight afterwards, as HandleBackHero does.
  RemoveForceHero(true);
  speedBack = numSpeedAct * speedMoveBack * timeMore;
  numberLaneNew = numberLaneOld;
  // The direction points from the hero to the stored lane centre: with the centre at 0 and the
  // hero at 1.5 it is -1.
  sightCheckBack = oldPointBefore.x < transform().position().x ? -1 : 1;
  doneBackHero = false;
  if (body_) {
    body_->setKinematic(false);
    // Without gravity the hero does not sink on its way back; RunBackHero changes only x and z.
    body_->setUseGravity(false);
  }
  mesStartBack = true;
  mesStartMove = false;
}

void HeroController::HandleBackHero(float timeMore) {
  // A second call during a push-back would set speed and direction anew, so it is refused.
  if (!doneBackHero) return;
  BackHero(timeMore);
  // BackHero has stopped the lane change for good, so it is marked as done. Otherwise later side
  // moves would wait for an arrival that never comes.
  doneMoveLeftRight = true;
  stopMoveLeftRight = true;
}

void HeroController::RunBackHero() {
  if (Modules::statusGame == StatusGame::flyScene) {
    mesStartBack = false;
    return;
  }
  if (!mesStartBack) return;
  // Pushed back into an obstacle collected at the bump: a crash, and the push-back stops
  // (with the hoverboard the board takes it, once).
  if (!listCollCheck.empty() && CheckInsideCollCheck()) {
    if (Modules::useSkis) {
      // With the list empty the check above is skipped for the rest of this push-back, which goes
      // on below.
      listCollCheck.clear();
      RebornSkis();
    } else {
      // doneBackHero is still false here, which keeps ColliderWithBarrier from starting another
      // push-back on top of this one.
      ColliderWithBarrier(TypeFalling::backScene);
      mesStartBack = false;
      return;
    }
  }
  Vec3 p = transform().position();
  Vec3 target{oldPointBefore.x, p.y, 0.0f};
  transform().setPosition(MoveTowards(p, target, speedBack * world().clock().deltaTime()));
  // The same signed arrival test as in RunMoveHero, with the push-back's own direction.
  if ((target.x - transform().position().x) * sightCheckBack <= 0.0f) SetDoneBackHero();
}

void HeroController::SetDoneBackHero() {
  RemoveSpeedSlow();
  mesStartBack = false;
  doneBackHero = true;
  handleJumpSkisWall = 0;
  // The flags above are cleared in any case, but during a flight or a scene change the position
  // and the body belong to that action. Turning gravity on here would pull the hero out of it.
  if (Modules::statusGame == StatusGame::flyScene ||
      Modules::statusGame == StatusGame::bonusEffect || InFlight())
    return;
  Vec3 p = transform().position();
  transform().setPosition({oldPointBefore.x, p.y, 0.0f});
  SetRigibodyNormal();
  // Only the plain run type gets a look to the side; with an item in use the current clip goes on.
  if (Modules::statusGame == StatusGame::play && typeAniRun == TypeAniRun::runNormal) {
    if (world().random().Range(0, 2) == 0)
      CallAniNew(aniSideLeft, TypeAniRun::seeSideLeft, false, 1, 0, -1);
    else
      CallAniNew(aniSideRight, TypeAniRun::seeSideRight, false, 1, 0, -1);
  }
  // The height was held during the push-back, so the hero is sent down to the ground again.
  AddForceHero(7.0f);
}

// ---- rigid body, falling and landing ------------------------------------------------

void HeroController::AddForceHero(float value) {
  // The old velocity is cleared first, so repeated pushes do not add up. A positive value points
  // down: 7 with speedGame 2 and numSpeedAct 1 gives a y velocity of -14.
  RemoveForceHero(false);
  if (!body_) return;
  body_->AddVelocityChange({0.0f, -value * Modules::speedGame * numSpeedAct, 0.0f});
  body_->WakeUp();
}

// Stops all motion. With sleep true the body also rests until it is woken, by Update at the latest
// when the hero is running.
void HeroController::RemoveForceHero(bool sleep) {
  if (!body_) return;
  body_->setVelocity(Vec3(0.0f));
  body_->setAngularVelocity(Vec3(0.0f));
  if (sleep) body_->Sleep();
}

// The body's state for running and falling, as opposed to the gravity-free state during jumps and
// push-backs.
void HeroController::SetRigibodyNormal() {
  if (!body_) return;
  body_->setKinematic(false);
  body_->setUseGravity(true);
}

// Drops the three timed actions where they are. Position, lane numbers, the queue and the body's
// gravity stay untouched.
void HeroController::ResetStatus() {
  mesStartMove = false;
  doneMoveLeftRight = true;
  mesStartJump = false;
  doneJumpHero = true;
  mesStartBack = false;
  doneBackHero = true;
}

bool HeroController::SetFallingAfterAction(bool addFore, bool checkDown) {
  // While one of these actions owns the body it must stay without gravity, so nothing is changed.
  // A jump counts until doneJumpHero is true again.
  if (Modules::statusGame == StatusGame::flyScene ||
      Modules::statusGame == StatusGame::bonusEffect || InFlight() || !doneJumpHero)
    return false;
  SetRigibodyNormal();
  if (addFore) AddForceHero(7.0f);
  // A rolling hero keeps its roll clip even with no ground near. The result is true only when a
  // fall was started here.
  if (checkDown && !CheckNearGround(5.5f) && !isDown) {
    checkFalling = true;
    SetAniFalling();
    return true;
  }
  return false;
}

bool HeroController::CheckNearGround(float heightCheck) {
  Vec3 from = pointCheckRay ? pointCheckRay->transform().position() : transform().position();
  RaycastHit hit;
  // With nothing at all below, the answer is true, so no fall clip starts over an empty gap.
  // Otherwise the distance counts: from y = 3 to a hit at -3 is 6, which is not near for a limit
  // of 5.5.
  if (!PhysicsWorld::Of(world()).Raycast(from, {0, -1, 0}, hit, kInfinity, probeMask()))
    return true;
  return from.y - hit.point.y <= heightCheck;
}

float HeroController::GetGroundNear() {
  float y = pointCheckRay ? pointCheckRay->transform().position().y : transform().position().y;
  // The search runs down the middle of the track at x = 0 and z = 0, whichever lane the hero is
  // in.
  Vec3 from{0.0f, y, 0.0f};
  int terrain = world().FindLayer("QLV-Terrain");
  // Looks through at most six surfaces; if none of them counts as ground, the answer is 0.
  for (int i = 0; i < 6; ++i) {
    RaycastHit hit;
    if (!PhysicsWorld::Of(world()).Raycast(from, {0, -1, 0}, hit, kInfinity, probeMask()))
      return 0.0f;
    // Plain ground is on the terrain layer; obstacles (which carry their own data) are
    // looked through unless they are never destroyed.
    if (GameObject* g = hit.gameObject()) {
      auto* info = g->GetComponent<BarrierInformation>();
      // An object with barrier data is judged by neverDestroy alone, even when it is on the
      // terrain layer.
      if (info ? info->neverDestroy : g->layer() == terrain) return hit.point.y;
    }
    // The next ray starts slightly below the surface just hit, so that it does not meet the same
    // one again.
    from = hit.point - Vec3(0.0f, 0.1f, 0.0f);
  }
  return 0.0f;
}

// Ends a jump or fall on the ground. A lane change under way goes on, since its flags are left
// alone. It has to come before AutoControlLast, because a queued jump needs doneJumpHero to be
// true.
void HeroController::HandleOnTerrain() {
  Vec3 p = transform().position();
  oldPointBefore = {numberLaneOld * moveLeftRight, p.y, 0.0f};
  mesStartJump = false;
  doneJumpHero = true;
  checkFalling = false;
  ResetTimeFollow();
  statusHero = StatusHero::run;
}

void HeroController::SetLaneFollowItem(float pointItems) {
  int r = static_cast<int>(std::lround(pointItems));
  // Turns an x position into a lane: after rounding, 2 and more is the right lane, -2 and less the
  // left, the rest the middle. So 1.4 gives lane 0, and 1.6 gives lane 1.
  int lane = r <= -2 ? -1 : (r >= 2 ? 1 : 0);
  // Both numbers are set together because the hero is placed in the lane at once, with no move in
  // between.
  numberLaneOld = numberLaneNew = lane;
  Vec3 p = transform().position();
  transform().setPosition({lane * moveLeftRight, p.y, 0.0f});
  oldPointBefore = transform().position();
}

void HeroController::RemoveSpeedSlow() {
  // Lifts only a slowdown: 0.4 becomes 1, while a boost of 1.5 stays.
  if (Modules::speedAddMoreUse < 1.0f) Modules::speedAddMoreUse = 1.0f;
}

// ---- timed checks -------------------------------------------------------------------

void HeroController::UpdateFarEnemy() {
  // The distance grows by one and stops at 2: 1 becomes 2, and 2 stays 2. A stumble takes one off
  // and schedules this call, so two stumbles close together can bring it to 0.
  int d = Modules::distanceEnemy + 1;
  Modules::distanceEnemy = d >= 3 ? 2 : d;
}

// Runs every half second from ReStart on and decides by what is overhead whether the hoverbike is
// allowed. Open sky allows it, and a ceiling forbids it.
void HeroController::CheckCeintBlock() {
  if (Modules::statusGame != StatusGame::play || Modules::gameGuide == "YES" || Modules::useBonus)
    return;
  Vec3 from = pointCheckRay ? pointCheckRay->transform().position() : transform().position();
  RaycastHit hit;
  if (!PhysicsWorld::Of(world()).Raycast(from, {0, 1, 0}, hit, kInfinity, probeMask())) {
    Modules::SetAllowHoverbike(true);
    return;
  }
  // An object on this layer leaves the last answer as it was, neither allowing nor forbidding.
  if (hit.gameObject() && hit.gameObject()->layer() == 0) return;  // "Default"
  Modules::SetAllowHoverbike(false);
}

// ---- guide --------------------------------------------------------------------------

void HeroController::SetGuideText(const char* key, float arrowAngle, bool hideArrow) {
  GameObject* panel = Modules::panelGameGuide;
  if (!panel) return;
  // A missing child is skipped, so the text and the arrow work independently of each other.
  if (GameObject* g = Modules::GetChildGameObject(panel, "TextGuide"))
    AllLanguages::SetLabel(g->GetComponent<Text>(), key, LangFont::A);
  if (GameObject* a = Modules::GetChildGameObject(panel, "ArrowGuide")) {
    // With hideArrow true the angle is ignored, and nothing in this method shows the arrow again.
    if (hideArrow)
      a->SetActive(false);
    else
      a->transform().setLocalEulerAngles({0.0f, 0.0f, arrowAngle});
  }
}

void HeroController::RemoveGuide() {
  if (Modules::panelGameGuide) Modules::panelGameGuide->SetActive(false);
}

// ---- the chaser and the camera -----------------------------------------------------

void HeroController::FindCompanions() {
  // The camera is looked up by name first; if that object is missing or has no controller, the
  // first controller in tree order is taken.
  GameObject* cam = world().Find("MainCamera");
  camera_ = cam ? cam->GetComponent<CameraController>() : nullptr;
  // The first of each in a walk of the tree, from the world's lists of them (a walk of the
  // pooled city's objects cost a millisecond at every run start).
  if (!camera_) {
    std::vector<CameraController*> cams = world().InstancesInTreeOrder<CameraController>();
    camera_ = cams.empty() ? nullptr : cams.front();
  }
  // The plain pointers can outlive their objects, so each is stored with a life token. Use
  // Camera() and Enemy(), which test the token, and not the pointers themselves.
  cameraLife_ = camera_ ? camera_->lifeToken() : std::weak_ptr<void>();
  std::vector<EnemyController*> chasers = world().InstancesInTreeOrder<EnemyController>();
  enemy_ = chasers.empty() ? nullptr : chasers.front();
  enemyLife_ = enemy_ ? enemy_->lifeToken() : std::weak_ptr<void>();
}

// Gives null both when no camera was found and when it has been destroyed since, so callers have
// one test to make.
CameraController* HeroController::Camera() const {
  return cameraLife_.expired() ? nullptr : camera_;
}
EnemyController* HeroController::Enemy() const { return enemyLife_.expired() ? nullptr : enemy_; }

// The follow time is mirrored in cameraTimeFollow (negative: the camera's own starting value)
// so runs without a camera show what it would be told.
void HeroController::ResetTimeFollow() {
  cameraTimeFollow = -1.0f;
  if (CameraController* cam = Camera()) cam->ResetTimeFollow();
}

void HeroController::SetTimeFollow(float t) {
  // The value is stored even without a camera.
  cameraTimeFollow = t;
  if (CameraController* cam = Camera()) cam->timeFollow = t;
}

// During a flight's rise and the balloon's climb the camera tips up towards the horizon, 70
// degrees per second and not past level, while the world falls away; its follow eases it back
// to its own pitch once the rise is over.
void HeroController::TurnCameraPitchDown(float dt) {
  constexpr float kPitchDownSpeed = 70.0f;
  Component* cam = Camera();
  if (!cam) return;
  Transform& t = cam->transform();
  Vec3 a = t.eulerAngles();
  // Angles are read as 0 to 360, so a pitch of -10 arrives as 350. Without the shift it would pass
  // for a steep downward pitch and be turned slowly instead of set to level.
  if (a.x > 180.0f) a.x -= 360.0f;
  // For example, a pitch of 20 becomes 13 after 0.1 seconds, and the lower limit of 0 stops the
  // turn at level.
  a.x = std::max(0.0f, a.x - kPitchDownSpeed * dt);
  t.setEulerAngles(a);
}

}  // namespace tz
