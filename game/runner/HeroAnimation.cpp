// The hero's clip states: which clip each command, contact and power-up starts, the gates
// that clip states put on commands, and the return to the run clip after one-shot clips.
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"

namespace tz {

namespace {
// Both bounds are included. The test uses the enum's numeric values, so the gates below depend on
// the order of TypeAniRun: a value inserted in the middle would shift what they let through.
bool InRange(TypeAniRun a, int lo, int hi) {
  int v = static_cast<int>(a);
  return v >= lo && v <= hi;
}
}  // namespace

const std::string& HeroController::Pick(const std::vector<std::string>& list) {
  // An empty list plays nothing instead of failing.
  if (list.empty()) return none_;
  // The upper bound of Range is exclusive, so a list of 3 gives an index from 0 to 2.
  return list[static_cast<size_t>(world().random().Range(0, static_cast<int>(list.size())))];
}

// A clip that cannot play leaves mesAniRunNow as it was, so the gates go on judging by the
// previous state. Speed is numSpeedAni * speedMore + speedAdd, cut to maxSpeed unless that is -1,
// which means no cap: with numSpeedAni 1.2, a side move at 0.75 plays at 0.9.
void HeroController::CallAniNew(const std::string& clip, TypeAniRun typeAni, bool loopAni,
                                float speedMore, float speedAdd, float maxSpeed) {
  if (!aniHero || clip.empty() || !aniHero->HasClip(clip)) return;
  mesAniRunNow = typeAni;
  float speed = numSpeedAni * speedMore + speedAdd;
  if (maxSpeed != -1.0f && maxSpeed < speed) speed = maxSpeed;
  aniHero->Play(clip);
  // Setting the time to 0 starts the clip over, even when the same clip was already playing.
  if (ClipState* s = aniHero->State(clip)) {
    s->speed = speed;
    s->time = 0.0f;
    s->wrapMode = loopAni ? WrapMode::Loop : WrapMode::Once;
  }
}

// Returns how long the clip lasts in seconds at this speed (length 2 at speed 0.5 gives 4), or 0
// when it cannot play or the speed is 0. It leaves mesAniRunNow alone, so the command gates do not
// notice menu clips.
float HeroController::CallAniMenu(const std::string& clip, float speedAni, bool loopAni) {
  if (!aniHero || clip.empty() || !aniHero->HasClip(clip)) return 0.0f;
  ClipState* s = aniHero->State(clip);
  float length = s->length;
  // Read before Play and written back after it, so the position survives the restart.
  float time = s->time;
  aniHero->Play(clip);
  s = aniHero->State(clip);
  s->time = time;  // pages resume the clip where it was
  s->speed = speedAni;
  s->wrapMode = loopAni ? WrapMode::Loop : WrapMode::Once;
  return speedAni != 0.0f ? length / speedAni : 0.0f;
}

// A power-up's start or end changes the run type; its clip replaces the one playing only
// during the run. In the other statuses the clip playing belongs to a sequence that waits for
// its end or for its state (the balloon's climb start, climb and landing, the crash, the bonus
// road): the run type is played when that sequence returns to the run.
bool HeroController::ItemClipsMayPlay() const { return Modules::statusGame == StatusGame::play; }

bool HeroController::CheckAniRunBasic() const { return InRange(mesAniRunNow, 2, 10); }
// Blocks only the automatic return; SetReturnRunBasic(false) skips this gate.
bool HeroController::CheckAniAllowReturnRun() const { return !InRange(mesAniRunNow, 12, 26); }
// Narrower than the return gate: states 20 to 26 hold back the automatic return but still allow a
// jump.
bool HeroController::CheckAniAllowJump() const {
  return !InRange(mesAniRunNow, 12, 19) && !InFlight();
}
bool HeroController::CheckAniAllowDown() const { return !InFlight(); }
bool HeroController::CheckAniAllowSkis() const { return !Modules::useSkis && !InFlight(); }

// Makes typeAniRun, the lasting run type, the current clip state as well. Only this clip gets the
// extra moreSpeedAni and the maxSpeedAni cap: 1.2 with 0.3 more and a cap of 1.4 plays at 1.4. The
// one-shot clips pass 0 and -1 instead.
void HeroController::PlayRunClip() {
  const std::string* clip = nullptr;
  switch (typeAniRun) {
    case TypeAniRun::runNormal:
      clip = &aniRunNormal;
      break;
    case TypeAniRun::runMagnet:
      clip = &aniRunMagnet;
      break;
    case TypeAniRun::runSkis:
      clip = &aniRunSkis;
      break;
    case TypeAniRun::runSkisMagnet:
      clip = &aniRunSkisMagnet;
      break;
    case TypeAniRun::runRocket:
      clip = &aniRunRocket;
      break;
    case TypeAniRun::runRocketMagnet:
      clip = &aniRunRocketMagnet;
      break;
    case TypeAniRun::runCable:
      clip = &aniRunCable;
      break;
    case TypeAniRun::runCableMagnet:
      clip = &aniRunCableMagnet;
      break;
    case TypeAniRun::runJumper:
      clip = &aniRunJumper;
      break;
    default:
      return;
  }
  CallAniNew(*clip, typeAniRun, true, 1.0f, Modules::moreSpeedAni, Modules::maxSpeedAni);
}

// Chooses by the run type, not by the clip now playing, and leaves typeAniRun unchanged, so
// PlayRunClip finds the right run again afterwards. A run type without a case, such as runJumper,
// keeps its current clip.
void HeroController::PlayMoveClip(bool left) {
  using T = TypeAniRun;
  switch (typeAniRun) {
    case T::runNormal:
      CallAniNew(left ? aniLeftNormal : aniRightNormal,
                 left ? T::moveNormalLeft : T::moveNormalRight, false, 0.75f, 0, -1);
      break;
    case T::runMagnet:
      CallAniNew(left ? aniLeftMagnet : aniRightMagnet,
                 left ? T::moveMagnetLeft : T::moveMagnetRight, false, 0.75f, 0, -1);
      break;
    case T::runSkis:
      CallAniNew(left ? aniLeftSkis : aniRightSkis, left ? T::moveSkisLeft : T::moveSkisRight,
                 false, 0.75f, 0, -1);
      break;
    case T::runSkisMagnet:
      CallAniNew(left ? aniLeftSkisMagnet : aniRightSkisMagnet,
                 left ? T::moveSkisMagnetLeft : T::moveSkisMagnetRight, false, 0.75f, 0, -1);
      break;
    case T::runRocket:
      CallAniNew(left ? aniLeftRocket : aniRightRocket,
                 left ? T::moveRocketLeft : T::moveRocketRight, false, 0.75f, 0, -1);
      break;
    case T::runRocketMagnet:
      CallAniNew(left ? aniLeftRocketMagnet : aniRightRocketMagnet,
                 left ? T::moveRocketMagnetLeft : T::moveRocketMagnetRight, false, 0.75f, 0, -1);
      break;
    case T::runCable:
      CallAniNew(Pick(left ? aniLeftCable : aniRightCable),
                 left ? T::moveCableLeft : T::moveCableRight, false, 0.75f, 0, -1);
      break;
    case T::runCableMagnet:
      CallAniNew(Pick(left ? aniLeftCableMagnet : aniRightCableMagnet),
                 left ? T::moveCableMagnetLeft : T::moveCableMagnetRight, false, 0.75f, 0, -1);
      break;
    default:
      break;
  }
}

// With usePower, the two runs on foot loop their jump clip at 2.0; every other jump plays once at
// 1.75. A looping clip has no end for ReturnRunBasic to notice, so it lasts until another clip is
// started. The flights have no jump clip.
void HeroController::PlayJumpClip() {
  using T = TypeAniRun;
  bool power = Modules::usePower;
  switch (typeAniRun) {
    case T::runNormal:
      if (power)
        CallAniNew(Pick(aniJumpPower), T::jumpPower, true, 2.0f, 0, -1);
      else
        CallAniNew(Pick(aniJumpNormal), T::jumpNormal, false, 1.75f, 0, -1);
      break;
    case T::runMagnet:
      if (power)
        CallAniNew(Pick(aniJumpMagnetPower), T::jumpMagnetPower, true, 2.0f, 0, -1);
      else
        CallAniNew(Pick(aniJumpMagnet), T::jumpMagnet, false, 1.75f, 0, -1);
      break;
    case T::runSkis:
      if (power)
        CallAniNew(Pick(aniJumpSkisPower), T::jumpSkisPower, false, 1.75f, 0, -1);
      else
        CallAniNew(Pick(aniJumpSkis), T::jumpSkis, false, 1.75f, 0, -1);
      break;
    case T::runSkisMagnet:
      if (power)
        CallAniNew(Pick(aniJumpSkisMagnetPower), T::jumpSkisMagnetPower, false, 1.75f, 0, -1);
      else
        CallAniNew(Pick(aniJumpSkisMagnet), T::jumpSkisMagnet, false, 1.75f, 0, -1);
      break;
    default:
      break;
  }
}

void HeroController::PlayDownClip() {
  using T = TypeAniRun;
  switch (typeAniRun) {
    case T::runNormal:
      CallAniNew(Pick(aniDownNormal), T::downNormal, false, 1, 0, -1);
      break;
    case T::runMagnet:
      CallAniNew(Pick(aniDownMagnet), T::downMagnet, false, 1, 0, -1);
      break;
    case T::runSkis:
      CallAniNew(Pick(aniDownSkis), T::downSkis, false, 1, 0, -1);
      break;
    case T::runSkisMagnet:
      CallAniNew(Pick(aniDownSkisMagnet), T::downSkisMagnet, false, 1, 0, -1);
      break;
    default:
      break;
  }
}

// Notices that a one-shot clip has run out and moves the hero on. `playing` is read once, before
// any new clip starts, and a missing aniHero counts as not playing.
void HeroController::ReturnRunBasic() {
  bool playing = aniHero && aniHero->isPlaying();
  if (Modules::statusGame == StatusGame::flyScene && !playing) {
    if (mesAniRunNow == TypeAniRun::balloonDown) {
      SetReturnRunBasic(true);
      Modules::statusGame = StatusGame::play;
    } else if (mesAniRunNow == TypeAniRun::balloonUp) {
      // The climb starts only after the balloonUp clip has ended. The state set here,
      // balloonDriver, is also the one SlowDropNearGround looks for during the drop.
      CallAniNew(aniDriver, TypeAniRun::balloonDriver, true, 1, 0, Modules::maxSpeedAni);
      FlyBalloon();
    }
  }
  if (Modules::statusGame == StatusGame::over && statusHero == StatusHero::fallB && !playing)
    ShowPanelCrack();
  // A landing handled above has already set the status to play, so this check runs in the same
  // call too; there the clip state, not `playing`, tells whether a return is still needed.
  if (Modules::statusGame == StatusGame::play && !CheckAniRunBasic() && !playing)
    SetReturnRunBasic(true);
}

void HeroController::SetReturnRunBasic(bool autoReturn) {
  // ResetDown comes first in the condition, so it runs on every call, even when overBonusRoad then
  // stops the return.
  if (ResetDown(true, true) || overBonusRoad) return;
  if (autoReturn && !CheckAniAllowReturnRun()) return;
  // The end of the hoverboard call clip lifts the slowdown whether or not a hoverboard run
  // follows. This path returns early, without AutoControlLast.
  if (mesAniRunNow == TypeAniRun::callSkis) {
    if (typeAniRun == TypeAniRun::runSkis || typeAniRun == TypeAniRun::runSkisMagnet) PlayRunClip();
    RemoveSpeedSlow();
    statusHero = StatusHero::run;
    return;
  }
  if ((typeAniRun == TypeAniRun::runSkis || typeAniRun == TypeAniRun::runSkisMagnet) && skisHide) {
    // Back on the hoverboard after a flight: its model shows again.
    skisHide->SetActive(true);
    skisHide = nullptr;
  }
  PlayRunClip();
  statusHero = StatusHero::run;
  // Comes last, so it finds the run clip requested and statusHero already at run.
  AutoControlLast();
}

void HeroController::SetAniFalling() {
  using T = TypeAniRun;
  switch (typeAniRun) {
    case T::runNormal:
      CallAniNew(aniFallNormal, T::fallNormal, false, 1, 0, -1);
      break;
    case T::runMagnet:
      CallAniNew(aniFallMagnet, T::fallMagnet, false, 1, 0, -1);
      break;
    case T::runSkis:
      CallAniNew(aniFallSkis, T::fallSkis, false, 1, 0, -1);
      break;
    case T::runSkisMagnet:
      CallAniNew(aniFallSkisMagnet, T::fallSkisMagnet, false, 1, 0, -1);
      break;
    default:
      break;
  }
  // Set for every run type, including the flights, which start no clip here.
  statusHero = StatusHero::fall;
}

// Derives the run type from the useSkis and useMagnet flags alone and plays nothing, so callers
// must have those flags up to date. Hoverboard without magnet gives runSkis.
void HeroController::SetAniAfterFall() {
  if (Modules::useSkis)
    typeAniRun = Modules::useMagnet ? TypeAniRun::runSkisMagnet : TypeAniRun::runSkis;
  else
    typeAniRun = Modules::useMagnet ? TypeAniRun::runMagnet : TypeAniRun::runNormal;
}

void HeroController::SetAniRemoveJumperRocketCable() {
  using T = TypeAniRun;
  // Outside the run only the type changes; its clip plays when the running sequence returns to the
  // run.
  if (!ItemClipsMayPlay()) {
    SetAniAfterFall();
    return;
  }
  if (typeAniRun == T::runRocket || typeAniRun == T::runRocketMagnet)
    CallAniNew(aniFallRocket, T::fallRocket, false, 1, 0, -1);
  else if (typeAniRun == T::runJumper)
    CallAniNew(aniFallJumper, T::fallJumper, false, 1, 0, -1);
  else if (typeAniRun == T::runCable || typeAniRun == T::runCableMagnet)
    CallAniNew(aniFallCable, T::fallCable, false, 1, 0, -1);
  // Must follow the clip choice above, which still needs the flight's run type that this call
  // overwrites.
  SetAniAfterFall();
}

// Swaps the run type for its magnet twin. A type that already has the magnet returns early, so its
// clip is not restarted. So does runJumper, which has no twin; SetAniAfterFall brings the magnet
// in from useMagnet when that flight ends.
void HeroController::SetAniAddMagnet() {
  using T = TypeAniRun;
  switch (typeAniRun) {
    case T::runNormal:
      typeAniRun = T::runMagnet;
      break;
    case T::runSkis:
      typeAniRun = T::runSkisMagnet;
      break;
    case T::runRocket:
      typeAniRun = T::runRocketMagnet;
      break;
    case T::runCable:
      typeAniRun = T::runCableMagnet;
      break;
    default:
      return;
  }
  // The new type is stored before this test, so a magnet gained in another status is not lost.
  if (!ItemClipsMayPlay()) return;
  PlayRunClip();
  ResetDown(false, false);
}

void HeroController::SetAniRemoveMagnet() {
  using T = TypeAniRun;
  switch (typeAniRun) {
    case T::runMagnet:
      typeAniRun = T::runNormal;
      break;
    case T::runSkisMagnet:
      typeAniRun = T::runSkis;
      break;
    case T::runRocketMagnet:
      typeAniRun = T::runRocket;
      break;
    case T::runCableMagnet:
      typeAniRun = T::runCable;
      break;
    default:
      return;
  }
  if (!ItemClipsMayPlay()) return;
  PlayRunClip();
  ResetDown(false, false);
}

// During a flight the run type is not a hoverboard one, so nothing changes here; SetAniAfterFall
// reads useSkis when the flight ends.
void HeroController::SetAniRemoveSkis() {
  using T = TypeAniRun;
  if (typeAniRun == T::runSkisMagnet)
    typeAniRun = T::runMagnet;
  else if (typeAniRun == T::runSkis)
    typeAniRun = T::runNormal;
  else
    return;
  if (!ItemClipsMayPlay()) return;
  PlayRunClip();
  ResetDown(false, false);
}

// A flight start ends the other flights: the jetpack and the head start replace each other
// silently; the trampoline ends both through their removers.
void HeroController::SetAniAddRocket() {
  RemoveProgress(TypeItems::hoverbike);
  // A null result leaves skisHide as it is, so a model stored by an earlier flight can still be
  // shown by SetReturnRunBasic.
  if (GameObject* s = Modules::HideModelUseItem(&transform(), "Skis")) skisHide = s;
  if (Modules::useCable) {
    Modules::useCable = false;
    RemoveItemModel("Cable");
  }
  Modules::useJumper = false;
  // The flight has its own type with and without the magnet, so the choice is made from useMagnet,
  // not from the previous run type.
  typeAniRun = Modules::useMagnet ? TypeAniRun::runRocketMagnet : TypeAniRun::runRocket;
  if (ItemClipsMayPlay()) PlayRunClip();
}

void HeroController::SetAniAddCable() {
  RemoveProgress(TypeItems::jetpack);
  if (GameObject* s = Modules::HideModelUseItem(&transform(), "Skis")) skisHide = s;
  if (Modules::useRocket) {
    Modules::useRocket = false;
    RemoveItemModel("Rocket");
  }
  Modules::useJumper = false;
  typeAniRun = Modules::useMagnet ? TypeAniRun::runCableMagnet : TypeAniRun::runCable;
  if (ItemClipsMayPlay()) PlayRunClip();
}

void HeroController::SetAniAddJumper() {
  RemoveProgress(TypeItems::jetpack);
  RemoveProgress(TypeItems::hoverbike);
  if (GameObject* s = Modules::HideModelUseItem(&transform(), "Skis")) skisHide = s;
  if (Modules::useCable) RemoveCableItem(false);
  if (Modules::useRocket) RemoveRocketItem(false);
  // Set after both removers, so the type ends as runJumper whatever they left in it.
  typeAniRun = TypeAniRun::runJumper;
  if (!ItemClipsMayPlay()) return;
  // Called directly because PlayRunClip would loop this clip and add the run's extra speed; here
  // it plays once, without a cap.
  CallAniNew(aniRunJumper, TypeAniRun::runJumper, false, 1, 0, -1);
  ResetDown(false, false);
}

}  // namespace tz
