/*
 * Makes this module's components known to the engine's type system and adds a "freeRewards"
 * section to the script dumps. RegisterProgressionTypes is called once from the game's type
 * registration; WriteFreeRewards is handed over as a callback and runs later, when a dump line is
 * written. The callback finds its objects by name each time and keeps no pointers between calls.
 */
#include "game/progression/ProgressionTypes.h"

#include "engine/core/ScriptHooks.h"
#include "engine/core/World.h"
#include "engine/platform/Adverts.h"
#include "game/progression/ADSController.h"
#include "game/progression/ButtonBuyItem.h"
#include "game/progression/ButtonUpgradesItem.h"
#include "game/progression/BuyItemController.h"
#include "game/progression/ChallengeController.h"
#include "game/progression/ChangeImageClick.h"
#include "game/progression/CooldownKey.h"
#include "game/progression/CooldownSkis.h"
#include "game/progression/ListCharacterUse.h"
#include "game/progression/MissionProgress.h"
#include "game/progression/MissionResources.h"
#include "game/progression/MissionsController.h"
#include "game/progression/MissionsScriptHooks.h"
#include "game/progression/PageConstructHero.h"
#include "game/progression/PageOpenMysteryBox.h"
#include "game/progression/PageShopItems.h"
#include "game/progression/RotateZModels.h"
#include "game/progression/UpgradesController.h"

namespace tz {

namespace {

// The dumps' "freeRewards": each free-reward dialog's cooldown and claims, and the adverts.
void WriteFreeRewards(World& world, ScriptHooks::Line& line) {
  // Without this root the line gets no "freeRewards" key at all, so a reader of the dump must
  // treat the key as optional.
  GameObject* root = world.Find("FreeRewards");
  if (!root) return;
  ScriptHooks::Line out;
  for (const char* name : {"GetKeysBox", "GetSkisBox"}) {
    GameObject* g = root->FindChild(name);
    // Both dialogs are read through the shared CooldownBox type, so one loop serves keys and skis.
    // A missing dialog, or one without the component, is left out.
    CooldownBox* c = g ? g->GetComponent<CooldownBox>() : nullptr;
    if (!c) continue;
    ScriptHooks::Line box;
    box["open"] = g->activeInHierarchy();
    box["secondsSince"] = c->secondsSince;
    box["fill"] = c->runProgress ? c->runProgress->fillAmount : 0.0f;
    box["allowClick"] = c->allowClick;
    box["claims"] = c->claims;
    box["paid"] = c->paid;
    box["waitingVideo"] = c->waitingVideo;
    box["status"] = c->textStatus ? c->textStatus->text : std::string();
    // The output key follows the component's marker, not the object's name: "Skis" gives "skis"
    // and any other marker gives "keys". Two boxes of the same kind would share a key, and the
    // later one would replace the earlier.
    out[c->marker == "Skis" ? "skis" : "keys"] = box;
  }
  if (auto* ads = root->GetComponent<ADSController>()) {
    // "showing" asks the world's advert service for its state now; the other three values are kept
    // by the ADSController on the root.
    out["adverts"] = {{"requests", ads->requests},
                      {"lastOutcome", ads->lastOutcome},
                      {"showing", Adverts::Of(world).rewardedPlaying()},
                      {"standIn", ads->standInOutcome}};
  }
  // Written once the root exists, even when no dialog or controller was found under it.
  line["freeRewards"] = out;
}

}  // namespace

// A new component of this module needs its StaticType call in this list. MissionProgress::Install
// and RegisterMissionsScriptHooks are setup steps for the missions, not component types.
void RegisterProgressionTypes() {
  ScriptHooks::AddSection(ScriptHooks::kScreens + 5, "freeRewards", WriteFreeRewards);
  PageShopItems::StaticType();
  BuyItemController::StaticType();
  ButtonBuyItem::StaticType();
  UpgradesController::StaticType();
  ButtonUpgradesItem::StaticType();
  PageOpenMysteryBox::StaticType();
  MissionsController::StaticType();
  ChallengeController::StaticType();
  MissionResources::StaticType();
  MissionProgress::Install();
  RegisterMissionsScriptHooks();
  PageConstructHero::StaticType();
  ChangeImageClick::StaticType();
  RotateZModels::StaticType();
  ListCharacterUse::StaticType();
  ADSController::StaticType();
  CooldownKey::StaticType();
  CooldownSkis::StaticType();
}

}  // namespace tz
