// The hero's power-ups: the pickup contact, the effect of every item kind, the flights and
// their speed effect, the score multiplier, the hoverboard (start, protection, loss) and the
// removers the item timer panels call when a power-up's time is up.
#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Counts.h"
#include "game/core/MissionPickups.h"
#include "game/core/Modules.h"
#include "game/core/RunHud.h"
#include "game/i18n/AllLanguages.h"
#include "game/runner/CameraController.h"
#include "game/runner/HeroController.h"
#include "game/runner/MagnetController.h"
#include "game/runner/MoveToMagnet.h"
#include "game/track/ClearAroundHero.h"
#include "game/track/HighItemsController.h"
#include "game/track/ItemInformation.h"

namespace tz {

namespace {

Sprite* Icon(int index) {
  const std::vector<Sprite*>& icons = Modules::listIconItem;
  return index >= 0 && index < static_cast<int>(icons.size()) ? icons[index] : nullptr;
}

void SetText(Text* t, std::string value) {
  if (t) t->text = std::move(value);
}

// Appended rather than "x" + text: GCC 12 warns falsely (-Wrestrict) on the inlined insert.
std::string XPointText() {
  std::string out = "x";
  out += std::to_string(Modules::xPointPlayer);
  return out;
}

// The effect a timer panel of this kind runs when it closes with its effect.
void PanelEnd(HeroController& hero, TypeItems kind) {
  switch (kind) {
    case TypeItems::sneaker:
      hero.RemovePowerItem();
      break;
    case TypeItems::magnet:
      hero.RemoveMagnetItem(true);
      break;
    case TypeItems::xpoint:
      hero.RemoveXPointItem();
      break;
    case TypeItems::hoverboard:
      hero.RemoveSkisItem(true);
      break;
    default:
      break;  // jetpack and head-start panels end nothing: the flight ends at its apex
  }
}

// The power-ups that take the hero off the ground into a sequence of their own.
bool MovesHero(TypeItems kind) {
  switch (kind) {
    case TypeItems::jetpack:
    case TypeItems::trampoline:
    case TypeItems::hoverbike:
    case TypeItems::balloon:
    case TypeItems::roadBonus:
      return true;
    default:
      return false;
  }
}

}  // namespace

// ---- attached models and effects ------------------------------------------------------

GameObject* HeroController::AttachItem(GameObject* tmpl, const char* name) {
  return Modules::SetModelUseItem(&transform(), codeBody, tmpl, name, true);
}

void HeroController::RemoveItemModel(const char* name) {
  Modules::RemoveModelUseItem(&transform(), name);
}

void HeroController::PlayEffect(GameObject* holder, bool play) {
  if (!holder) return;
  if (auto* p = holder->GetComponentInChildren<ParticleSystem>(true)) {
    if (play) {
      p->Stop();
      p->Play();
    } else {
      p->Stop();
    }
  }
}

// ---- the pickup contact ---------------------------------------------------------------

void HeroController::OnTriggerEnter(Collider* other) {
  if (onlyShowMenu >= 1 || !other || Modules::statusGame != StatusGame::play) return;
  GameObject* obj = other->gameObject();
  auto* item = obj->GetComponent<ItemInformation>();
  if (!item) return;
  TypeItems kind = item->typeItem;
  Vec3 at = obj->transform().position();
  switch (kind) {
    case TypeItems::trampoline:
    case TypeItems::roadBonus:
      transform().setPosition(at);
      break;
    case TypeItems::balloon: {
      // The hero carries a copy of the balloon; the pickup itself goes.
      transform().setPosition(at);
      DestroyBalloon();
      GameObject* copy = world().Clone(obj);
      // Under the hero, its basket floor at his feet: it carries him (the pickup itself
      // was met a little ahead of him).
      copy->SetParent(gameObject(), false);
      copy->transform().setLocalPosition({0.0f, -0.25f, 0.0f});
      copy->transform().setLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
      std::vector<BoxCollider*> boxes;
      copy->GetComponentsInChildren<BoxCollider>(boxes, true);
      for (BoxCollider* b : boxes) b->setEnabled(false);
      if (auto* copied = copy->GetComponent<ItemInformation>()) copied->setEnabled(false);
      myHotAirBalloon = copy;
      item->ResetItem();
      obj->SetActive(false);
      RunFunctionItem(kind, at.x, false);
      return;
    }
    case TypeItems::challenge:
      valueChallenge = item->valueText;
      indexChallenge = item->indexText;
      break;
    case TypeItems::nextGate:
      if (item->pointFllow) {
        // The camera looks at the gate's follow point for a while. It follows a marker left
        // at that point, so the pooled gate stays in its segment.
        if (itemCamera) world().Destroy(itemCamera);
        itemCamera = world().CreateObject("GateCameraPoint");
        itemCamera->transform().setPosition(item->pointFllow->transform().position());
        itemCamera->transform().setRotation(item->pointFllow->transform().rotation());
        if (CameraController* cam = Camera()) cam->objectFollow = itemCamera;
        SetTimeFollow(0.5f);
        Invoke("SetBackObjectFollow", 2.0f);
        return;
      }
      RunFunctionItem(kind, at.x, false);
      return;
    case TypeItems::startTunner:
      Modules::SetAllowHoverbike(false);
      return;
    case TypeItems::endTunner:
      Modules::SetAllowHoverbike(true);
      return;
    default:
      break;
  }
  if (kind == TypeItems::coin) {
    // A coin on its way to the magnet, or one not revealed yet, is not taken here.
    if (obj->GetComponent<MoveToMagnet>()) return;
    if (!obj->children().empty() && !obj->children().front()->activeSelf()) return;
  }
  if (Modules::poolOthers)
    if (auto* effects = Modules::poolOthers->GetComponent<HighItemsController>()) {
      if (kind == TypeItems::coin)
        effects->PlayEffectEatCoins(at);
      else
        effects->PlayEffectEatItems(at);
    }
  if (kind != TypeItems::trampoline && kind != TypeItems::roadBonus) {
    item->ResetItem();
    obj->SetActive(false);
  }
  RunFunctionItem(kind, at.x, false);
}

// ---- effects --------------------------------------------------------------------------

void HeroController::RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy) {
  if (MovesHero(codeItem) && Modules::statusGame != StatusGame::play) {
    // The flights, the balloon and the bonus road start from the run only (pickups and item
    // buttons are taken there): begun during the balloon, the bonus road or a crash they
    // would leave that sequence waiting for a state it never reaches.
    Log().warn("RunFunctionItem: {} refused outside the run (status {})", EnumName(codeItem),
               EnumName(Modules::statusGame));
    return;
  }
  if (MovesHero(codeItem) && Modules::useBonus) {
    // Nor from the bonus road, which ends only with its drop: a flight or the balloon would
    // lay a normal scene under a run that still counts as on the bonus road, and a second
    // entry would make the track take the bonus scene for the one to return to.
    Log().warn("RunFunctionItem: {} refused on the bonus road", EnumName(codeItem));
    return;
  }
  switch (codeItem) {
    case TypeItems::coin:
      Modules::coinPlayer = AddCount(Modules::coinPlayer, 1);
      SetText(Modules::textCoinPlay, std::to_string(Modules::coinPlayer));
      break;
    case TypeItems::key:
      // Inventory is saved at once, like every other change to it.
      Modules::totalKey = AddCount(Modules::totalKey, 1);
      Modules::SaveKey();
      break;
    case TypeItems::sneaker:
      if (!Modules::usePower) {
        AttachItem(Modules::itemShoeLeft, "ShoeLeft");
        AttachItem(Modules::itemShoeRight, "ShoeRight");
      }
      Modules::usePower = true;
      Modules::SetPanelShowItem(TypeItems::sneaker, Icon(1));
      break;
    case TypeItems::magnet:
      if (!Modules::useMagnet) AttachItem(Modules::itemMagnet, "Magnet");
      Modules::useMagnet = true;
      Modules::SetPanelShowItem(TypeItems::magnet, Icon(2));
      SetAniAddMagnet();
      break;
    case TypeItems::jetpack:
      if (!Modules::useRocket) AttachItem(Modules::itemRocket, "Rocket");
      SetLaneFollowItem(pointXItems);
      Modules::distanceEnemy = 2;
      Modules::useRocket = true;
      Modules::SetPanelShowItem(TypeItems::jetpack, Icon(3));
      CreateEffectItemFly(1.0f);
      SetAniAddRocket();
      JumpHero();
      break;
    case TypeItems::trampoline:
      SetLaneFollowItem(pointXItems);
      Modules::distanceEnemy = 2;
      Modules::useJumper = true;
      CreateEffectItemFly(0.75f);
      SetAniAddJumper();
      JumpHero();
      break;
    case TypeItems::xpoint:
      if (!Modules::useXPoint) {
        // The multiplier doubles while the panel runs.
        Modules::numberXpoint = Modules::xPointPlayer;
        Modules::xPointPlayer += Modules::numberXpoint;
        Modules::ShowPanelEffectAddPoint(Modules::numberXpoint, Vec3(0.0f),
                                         Modules::containEffectAddPoint, 0.3f);
        Invoke("UpdateXPoint", 0.3f);
      }
      Modules::useXPoint = true;
      Modules::SetPanelShowItem(TypeItems::xpoint, Icon(4));
      break;
    case TypeItems::hoverboard:
      Modules::totalSkis = AddCount(Modules::totalSkis, 1, Modules::maxHoverboard);
      Modules::SaveSkis();
      break;
    case TypeItems::scoreBooster:
      if (useBuy) {
        Modules::xPointPlayer += 1;
        Modules::ShowPanelEffectAddPoint(1, Vec3(0.0f), Modules::containEffectAddPoint, 0.3f);
        Invoke("UpdateXPoint", 0.3f);
      } else {
        Modules::totalScoreBooster =
            AddCount(Modules::totalScoreBooster, 1, Modules::maxScorebooster);
        Modules::SaveScoreBooster();
      }
      break;
    case TypeItems::headStart:
      Modules::totalHeadStart = AddCount(Modules::totalHeadStart, 1, Modules::maxHeadstart);
      Modules::SaveHeadStart();
      break;
    case TypeItems::mysteryBox:
      Modules::totalMysteryBox = AddCount(Modules::totalMysteryBox, 1);
      break;
    case TypeItems::hoverbike:
      if (!Modules::useCable) AttachItem(Modules::itemCable, "Cable");
      SetLaneFollowItem(pointXItems);
      Modules::distanceEnemy = 2;
      Modules::useCable = true;
      Modules::SetPanelShowItem(TypeItems::hoverbike, Icon(5));
      CreateEffectItemFly(1.0f);
      SetAniAddCable();
      JumpHero();
      break;
    case TypeItems::balloon:
      StartBalloon(pointXItems);
      break;
    case TypeItems::roadBonus:
      StartBonusRoad(pointXItems);
      break;
    case TypeItems::boxBonus:
      EatBonusBox();
      break;
    case TypeItems::missions:
      if (MissionPickups* p = MissionPickups::Get()) p->PickMissionItem();
      break;
    case TypeItems::challenge:
      if (MissionPickups* p = MissionPickups::Get())
        if (p->PickLetter(valueChallenge, indexChallenge)) Invoke("AudoHideChallenge", 2.0f);
      break;
    case TypeItems::nextGate:
    case TypeItems::startTunner:
    case TypeItems::endTunner:
      break;
  }
}

// ---- flights --------------------------------------------------------------------------

void HeroController::CreateEffectItemFly(float speedMore) {
  Modules::speedAddMoreUse = Modules::speedAddUseRocket * speedMore;
  PlayEffect(Modules::parSpeedFly, true);
  if (myCollider) {
    // A wider box during a flight: pickups beside the lane are caught too.
    Vec3 s = myCollider->transform().localScale();
    myCollider->transform().setLocalScale({2.0f * originScaleX, s.y, s.z});
  }
}

void HeroController::RemoveEffectItemFly() {
  Modules::speedAddMoreUse = 1.0f;
  PlayEffect(Modules::parSpeedFly, false);
  if (myCollider) {
    Vec3 s = myCollider->transform().localScale();
    myCollider->transform().setLocalScale({originScaleX, s.y, s.z});
  }
}

bool HeroController::FlightPanelShown() const {
  if (RunHud* hud = RunHud::Get(); hud && hud->HasPowerUpPanels())
    return hud->ShowsPowerUp(TypeItems::jetpack) || hud->ShowsPowerUp(TypeItems::hoverbike);
  // Without the panels nothing times the flight: it holds until its remover is called.
  return Modules::useRocket || Modules::useCable;
}

// ---- removers -------------------------------------------------------------------------

void HeroController::RemoveRocketItem(bool setAni) {
  Modules::useRocket = false;
  RemoveItemModel("Rocket");
  if (setAni) SetAniRemoveJumperRocketCable();
  RemoveEffectItemFly();
}

void HeroController::RemoveCableItem(bool setAni) {
  Modules::useCable = false;
  RemoveItemModel("Cable");
  if (setAni) SetAniRemoveJumperRocketCable();
  RemoveEffectItemFly();
}

void HeroController::RemoveJumperItem(bool setAni) {
  Modules::useJumper = false;
  if (setAni) SetAniRemoveJumperRocketCable();
  RemoveEffectItemFly();
}

void HeroController::RemoveSkisItem(bool setAni) {
  Modules::useSkis = false;
  RemoveItemModel("Skis");
  skisNow = nullptr;
  skisHide = nullptr;
  if (setAni) SetAniRemoveSkis();
}

void HeroController::RemoveMagnetItem(bool setAni) {
  Modules::useMagnet = false;
  RemoveItemModel("Magnet");
  if (setAni) SetAniRemoveMagnet();
}

void HeroController::RemovePowerItem() {
  Modules::usePower = false;
  RemoveItemModel("ShoeLeft");
  RemoveItemModel("ShoeRight");
}

void HeroController::RemoveXPointItem() {
  if (Modules::useXPoint) {
    Modules::xPointPlayer -= Modules::numberXpoint;
    SetText(Modules::textXPointPlay, XPointText());
  }
  Modules::useXPoint = false;
}

void HeroController::RemoveProgress(TypeItems codeItem) {
  RunHud* hud = RunHud::Get();
  bool closed = hud && hud->EndPowerUp(codeItem);
  // With no panel to close, its end effect runs at once.
  if (!closed) PanelEnd(*this, codeItem);
}

void HeroController::ResetItemUse() {
  for (const char* name : {"Skis", "ShoeLeft", "ShoeRight", "Magnet", "Rocket", "Parasol", "Cable"})
    RemoveItemModel(name);
  skisNow = nullptr;
  skisHide = nullptr;
  if (Modules::useXPoint) {
    Modules::xPointPlayer -= Modules::numberXpoint;
    SetText(Modules::textXPointPlay, XPointText());
  }
}

void HeroController::UpdateXPoint() { SetText(Modules::textXPointPlay, XPointText()); }

void HeroController::AudoHideChallenge() {
  if (Modules::panelChallenge) Modules::panelChallenge->SetActive(false);
}

// ---- the hoverboard -------------------------------------------------------------------

void HeroController::UseSkis() {
  if (Modules::statusGame != StatusGame::play || Modules::useBonus || !CheckAniAllowSkis() ||
      Modules::totalSkis < 1)
    return;
  if (Modules::gameGuide == "YES" && Modules::stepGuide == 4) {
    Modules::stepGuide = 5;
    GameObject* panel = Modules::panelGameGuide;
    Text* text = nullptr;
    if (panel)
      if (GameObject* g = Modules::GetChildGameObject(panel, "TextGuide"))
        text = g->GetComponent<Text>();
    if (Modules::totalHeadStart < 1) {
      AllLanguages::SetLabel(text, "playBeginMove", LangFont::A);
      Modules::gameGuide = "NO";
      Modules::SaveGameGuide();
      Invoke("RemoveGuide", 1.0f);
    } else {
      Modules::SetAllowHoverbike(true);
      AllLanguages::SetLabel(text, "playUseHoverbike", LangFont::A);
      if (panel)
        if (GameObject* icon = Modules::GetChildGameObject(panel, "IconItemBuy"))
          icon->SetActive(true);
    }
  }
  if (Modules::gameGuide == "YES" && Modules::stepGuide != 5) return;
  Modules::PlayAudioClipFree(Modules::audioUpSkis, false);
  Modules::SetPanelShowItem(TypeItems::hoverboard, Icon(0));
  Modules::useSkis = true;
  Modules::totalSkis -= 1;
  Modules::SaveSkis();
  skisNow = AttachItem(mySkis, "Skis");
  bool callClip = aniHero && !aniCallSkis.empty() && aniHero->HasClip(aniCallSkis);
  bool magnet = typeAniRun == TypeAniRun::runMagnet;
  if (typeAniRun == TypeAniRun::runNormal || magnet) {
    typeAniRun = magnet ? TypeAniRun::runSkisMagnet : TypeAniRun::runSkis;
    if (callClip) {
      CallAniNew(aniCallSkis, TypeAniRun::callSkis, false, 1, 0, -1);
    } else {
      RemoveSpeedSlow();
      CallAniNew(magnet ? aniRunSkisMagnet : aniRunSkis, typeAniRun, false, 1, 0, -1);
    }
  }
  ResetDown(false, false);
}

void HeroController::RebornSkis() {
  PlayEffect(Modules::parSkisCollider, true);
  Modules::PlayAudioClipFree(Modules::audioParColSkis, false);
  ClearAroundHero::Clear(world(), transform().position(),
                         Modules::rangeReborn * Modules::speedGame);
  RemoveProgress(TypeItems::hoverboard);
  Modules::distanceEnemy = 2;
  statusHero = StatusHero::run;
}

}  // namespace tz
