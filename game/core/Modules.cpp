/*
 * Resets and continues runs, attaches item models to character bones, converts times and plays
 * sounds, all on the static fields of Modules. ResetGame leads the run reset: it restores counters
 * and flags, has ResetMissions and ResetChallenge read the active records again, then clears the
 * panels. Work on the head-up display and the rivals goes through RunHud and RunResetParts and is
 * skipped when none is registered. Time and random draws come from the attached world, with
 * fallbacks when there is none.
 */
#include "game/core/Modules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/core/Counts.h"
#include "game/core/OfferRecords.h"
#include "game/core/RunHud.h"
#include "game/core/RunResetParts.h"

namespace tz {

namespace {

// Random draws when no world is attached (tests of the registry alone).
Random& FallbackRandom() {
  // The fixed seed makes draws without a world repeatable; ResetStatics seeds it again so each
  // fresh registry sees the same sequence.
  static Random r(1);
  return r;
}

Random& GameRandom() { return Modules::world ? Modules::world->random() : FallbackRandom(); }

float Now() { return Modules::world ? Modules::world->clock().time() : 0.0f; }

void Hide(GameObject* g) {
  if (g) g->SetActive(false);
}

void DestroyChildren(GameObject* parent) {
  if (!parent) return;
  // The loop walks a copy, so it does not depend on the child list staying unchanged while Destroy
  // runs.
  std::vector<GameObject*> kids = parent->children();
  for (GameObject* ch : kids) parent->world().Destroy(ch);
}

void SetLayerRecursive(GameObject* g, int layer, bool includeChildren) {
  g->setLayer(layer);
  if (!includeChildren) return;
  for (GameObject* ch : g->children()) SetLayerRecursive(ch, layer, true);
}

}  // namespace

// ---- registry ---------------------------------------------------------------------------

void Modules::ResetStatics() {
// The assignments run in list order, so the service links are remade from the base that was reset
// just before them.
#define TZ_MODULES_RESET_VALUE(kind, type, name, init) name = init;
#define TZ_MODULES_RESET_REF(type, name) name = {};
  TZ_MODULES_VALUES(TZ_MODULES_RESET_VALUE)
  TZ_MODULES_REFS(TZ_MODULES_RESET_REF)
#undef TZ_MODULES_RESET_VALUE
#undef TZ_MODULES_RESET_REF
  FallbackRandom().Seed(1);
}

void Modules::SetScoreServiceBase(std::string base) {
  // An empty base gets no slash, because ScoreServiceLink tests for emptiness to keep the links
  // empty.
  if (!base.empty() && base.back() != '/') base += '/';
  scoreServiceBase = std::move(base);
  // The links read the member, since the parameter has just been moved from.
  linkPost = ScoreServiceLink(scoreServiceBase, "PostScoreTZ.php");
  linkGet = ScoreServiceLink(scoreServiceBase, "GetScoreTZ.php");
  linkGetCountry = ScoreServiceLink(scoreServiceBase, "GetScoreCountryTZ.php");
  linkGetDataMultiplayer = ScoreServiceLink(scoreServiceBase, "GetDataMultiplayerTZ.php");
  linkGetMissions = ScoreServiceLink(scoreServiceBase, "GetMissions.php");
  linkGetChallenge = ScoreServiceLink(scoreServiceBase, "GetChallenge.php");
}

// ---- run reset and continue -------------------------------------------------------------

void Modules::ResetGame() {
  // Only run state is reset here; wallet, upgrade levels and settings keep their values. The
  // literals repeat initial values from TZ_MODULES_VALUES, so a changed default has to be changed
  // in both places.
  statusGame = StatusGame::menu;
  startBonusRoad = false;
  speedGame = 0.78f;
  speedAddMoreUse = 1.0f;
  coinPlayer = 0;
  scorePlayer = 0;
  xPointPlayer = 1;
  numberXpoint = 1;

  useSkis = usePower = useMagnet = useRocket = false;
  useJumper = useXPoint = useCable = useBonus = false;
  allowUseHoverbike = true;

  distanceEnemy = 1;
  timeSaveMe = 0;
  totalMysteryBox = 0;
  pitchCoin = 0.95f;
  // Zero marks that no coin sound has played yet, so the next one starts at minPitchCoin.
  oldTime = 0;
  showScorePlay = false;
  runGameOverEffect = false;
  getPointFirst = false;

  ResetMissions();
  ResetChallenge();

  Hide(panelCrackGlass);

  // The rival list starts again.
  if (RunResetParts* parts = RunResetParts::Get()) parts->RestartRivals();

  Hide(panelHighScoreNow);
  Hide(panelViewEnemy);
  Hide(panelBonus);
  Hide(panelBGEffectBonus);
  Hide(panelTextEffectBonus);
  Hide(panelTextEffectWinLose);
  Hide(parentResultOnline);

  // While the guide is on, a new run starts it at step 0 and puts its panel back to the first
  // hint.
  if (gameGuide == "YES") {
    stepGuide = 0;
    if (panelGameGuide) {
      for (GameObject* ch : panelGameGuide->children()) ch->SetActive(true);
      if (GameObject* g = GetChildGameObject(panelGameGuide, "TextGuide"))
        if (Text* t = g->GetComponent<Text>()) t->text = "Swipe left";
      if (GameObject* g = GetChildGameObject(panelGameGuide, "ArrowGuide"))
        g->transform().setRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
      if (GameObject* g = GetChildGameObject(panelGameGuide, "IconItemBuy"))
        if (Image* img = g->GetComponent<Image>()) img->setEnabled(false);
    }
  }

  DestroyChildren(containButtonBuy);
  DestroyChildren(containMesItems);

  if (textXPointPlay) textXPointPlay->text = "x" + std::to_string(xPointPlayer);

  if (RunResetParts* parts = RunResetParts::Get()) parts->ResetRaisedItems();

  startViewOnline = false;
}

void Modules::RebornGame() {
  // Coins, score, speedGame and mission progress stay as they were, which is what sets a continue
  // apart from ResetGame. The power-up flags are cleared, and timeSaveMe counts the continues of
  // this run.
  statusGame = StatusGame::play;
  speedAddMoreUse = 1.0f;
  useSkis = usePower = useMagnet = useRocket = false;
  useJumper = useXPoint = useCable = useBonus = false;
  distanceEnemy = 2;
  timeSaveMe = AddCount(timeSaveMe, 1);
  Hide(panelCrackGlass);
  runGameOverEffect = false;
  getPointFirst = false;
}

void Modules::ResetMissions() {
  if (dataMissionsUse.empty()) return;
  // Progress is cleared before parsing, so a record that turns out unusable leaves no old count
  // behind.
  runItemMissions = 0;
  std::string why;
  auto m = ParseMissionRecord(dataMissionsUse, OfferLimits::FromModules(), &why);
  if (!m) {
    // A stored record this scene cannot use (damaged, or a scene without the mission lists)
    // stays saved, but counts as nothing: no item on the track, no goal to reach.
    Log().debug("ResetMissions: the active mission is not usable here ({})", why);
    // -1 is no list index, whereas 0 would name the first item.
    indexItemMissions = -1;
    totalItemMissions = 0;
    indexBonusMissions = 0;
    totalBonusMissions = 0;
    return;
  }
  indexItemMissions = m->item;
  totalItemMissions = m->count;
  indexBonusMissions = m->kind;
  totalBonusMissions = m->amount;
}

void Modules::ResetChallenge() {
  if (dataChallengeUse.empty()) return;
  listTextColect = {};
  std::string why;
  auto c = ParseChallengeRecord(dataChallengeUse, OfferLimits::FromModules(), &why);
  if (!c) {
    Log().debug("ResetChallenge: the active challenge is not usable here ({})", why);
    listTextRequire = {};
    indexBonusChallenge = 0;
    totalBonusChallenge = 0;
    return;
  }
  listTextRequire = c->letters;
  indexBonusChallenge = c->kind;
  // The amount is drawn again at each reset, so the same record can give a different reward from
  // run to run.
  totalBonusChallenge = GameRandom().Range(c->min, c->max);
}

void Modules::SetAllowHoverbike(bool valueSet) {
  // The display is told only about a real change. Its lock is the inverse of this flag, and the
  // flag changes even when no display is registered.
  if (allowUseHoverbike == valueSet) return;
  allowUseHoverbike = valueSet;
  if (RunHud* hud = RunHud::Get()) hud->SetHeadStartLock(!valueSet);
}

void Modules::SetPanelShowItem(TypeItems codeItem, Sprite* icon) {
  if (RunHud* hud = RunHud::Get()) hud->ShowPowerUp(codeItem, icon);
}

void Modules::ShowPanelEffectAddPoint(int pointAdd, Vec3 location, GameObject* parent,
                                      float timeDestroy) {
  if (RunHud* hud = RunHud::Get()) hud->ShowAddPoint(pointAdd, location, parent, timeDestroy);
}

// ---- helpers ----------------------------------------------------------------------------

Vec2 Modules::GetTimeItemUse(TypeItems codeItem) {
  Vec2 base;
  int level;
  // Item names and field names differ: sneaker reads the Power fields, jetpack the Rocket fields
  // and hoverbike the Cable fields. Any value without a case uses the Skis fields.
  switch (codeItem) {
    case TypeItems::sneaker:
      base = timeUsePower;
      level = levelUpgradePower;
      break;
    case TypeItems::magnet:
      base = timeUseMagnet;
      level = levelUpgradeMagnet;
      break;
    case TypeItems::jetpack:
      base = timeUseRocket;
      level = levelUpgradeRocket;
      break;
    case TypeItems::xpoint:
      base = timeUseXPoint;
      level = levelUpgradeXPoint;
      break;
    case TypeItems::hoverbike:
      base = timeUseCable;
      level = levelUpgradeCable;
      break;
    default:
      base = timeUseSkis;
      level = levelUpgradeSkis;
      break;
  }
  // Both ends of the range move by the same amount. With the initial values, a magnet at level 2
  // adds 3 * 2 = 6 seconds, so (5, 10) becomes (11, 16).
  float add = timeAddPerLevel * static_cast<float>(level);
  return Vec2(base.x + add, base.y + add);
}

int Modules::SecondsToTimePerFrame(int seconds) {
  double step = world ? world->clock().fixedDeltaTime : 0.02;
  // Written as a negated comparison so that a NaN step is caught along with zero and negative
  // ones.
  if (!(step > 0.0)) return 0;  // no fixed step: nothing can be counted in steps
  double q = static_cast<double>(seconds) / step;
  // The step is a float (0.02 is 0.0199999995...), so an exact quotient can come out a hair
  // above a whole number; that must not round up to the next step.
  double r = std::round(q);
  // The tolerance grows with the quotient. 5 seconds at 0.02 gives about 250.0000056, which is
  // within 0.0025 of 250 and stays 250, while 1 second at 0.03 gives 33.33 and rounds up to 34.
  double steps = std::fabs(q - r) <= 1e-5 * std::max(1.0, std::fabs(q)) ? r : std::ceil(q);
  constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  // Clamped first, because converting a double outside the int range is undefined.
  return static_cast<int>(std::clamp(steps, lo, hi));
}

int Modules::IntParseFast(std::string_view value) {
  // Unsigned arithmetic: text that is not plain digits, or too long, wraps instead of
  // overflowing.
  uint32_t n = 0;
  // "42" goes 4, then 4 * 10 + 2 = 42, and empty text gives 0. A sign is treated as a digit, so
  // "-5" yields -25. The unsigned char cast keeps bytes above 127 from turning negative.
  for (char c : value) n = n * 10u + (static_cast<uint32_t>(static_cast<unsigned char>(c)) - '0');
  return static_cast<int32_t>(n);
}

GameObject* Modules::GetChildGameObject(GameObject* obj, std::string_view name) {
  if (!obj) return nullptr;
  // The object itself is not tested. A child is compared before its own descendants, and its whole
  // subtree is searched before the next sibling; a destroyed child hides its subtree too.
  for (GameObject* ch : obj->children()) {
    if (ch->destroyed()) continue;  // already on its way out at the end of this frame
    if (ch->name() == name) return ch;
    if (!ch->children().empty())
      if (GameObject* found = GetChildGameObject(ch, name)) return found;
  }
  return nullptr;
}

GameObject* Modules::SetModelUseItem(Transform* root, std::string_view codeBody,
                                     GameObject* itemAdd, std::string nameItem, bool autoScale) {
  if (!root || !itemAdd) return nullptr;
  auto* item = itemAdd->GetComponent<ItemAddHero>();
  if (!item) return nullptr;
  const SetupItemBody* setup = nullptr;
  // The first placement for the body wins if several share its code.
  for (const SetupItemBody& s : item->setupItem)
    if (s.codeBody == codeBody) {
      setup = &s;
      break;
    }
  if (!setup) return nullptr;
  // The bone is found before cloning, so a body without it leaves no stray copy in the world.
  GameObject* bone = GetChildGameObject(root->gameObject(), setup->nameBoneAdd);
  if (!bone) return nullptr;

  GameObject* copy = itemAdd->world().Clone(itemAdd);
  if (!copy) return nullptr;
  copy->transform().setPosition(bone->transform().position());
  copy->transform().setRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
  copy->setName(std::move(nameItem));
  copy->SetParent(bone, true);
  // The authored pose is relative to the bone, so it is written after parenting and replaces the
  // position and rotation set above.
  copy->transform().setLocalPosition(setup->localPoint);
  copy->transform().setLocalEulerAngles(setup->localAngle);
  // The authored factors multiply the copy's scale per axis: a local scale of 2 with a factor of
  // 0.5 ends at 1.
  if (autoScale)
    copy->transform().setLocalScale(copy->transform().localScale() * setup->localScale);
  return copy;
}

void Modules::RemoveModelUseItem(Transform* root, std::string_view nameItem) {
  if (!root) return;
  // Removes one match per call, the first in search order.
  if (GameObject* g = GetChildGameObject(root->gameObject(), nameItem)) g->world().Destroy(g);
}

GameObject* Modules::HideModelUseItem(Transform* root, std::string_view nameItem) {
  if (!root) return nullptr;
  GameObject* g = GetChildGameObject(root->gameObject(), nameItem);
  // The object is kept and returned, so the caller can show it again without another clone.
  if (g) g->SetActive(false);
  return g;
}

void Modules::SetLayer(GameObject* parent, std::string_view layerName, bool includeChildren) {
  if (!parent) return;
  int layer = parent->world().LayerFromName(layerName);
  if (layer < 0) return;  // no room for another layer: already logged by the world
  SetLayerRecursive(parent, layer, includeChildren);
}

void Modules::PlayAudioClipFree(AudioClip* audio, bool typeCoin) {
  // volumeAction works as a switch here: below 1 nothing plays, and higher values do not scale the
  // loudness.
  if (!audio || volumeAction < 1) return;
  float t = Now();
  if (typeCoin) {
    // Coins within 0.1 s of the last coin sound are dropped before oldTime changes, so they
    // neither raise the pitch nor extend the 0.5 s window below.
    if (t - oldTimePlayCoin < 0.1f) return;
    if (oldTime == 0) {
      oldTime = t;
      pitchCoin = minPitchCoin;
    } else if (t - oldTime < 0.5f) {
      oldTime = t;
      // With the initial values, quick coins climb 0.75, 0.79, 0.83, 0.87, 0.91, 0.95 and then
      // stay at the maximum. A pause of 0.5 s or more starts again at the minimum.
      pitchCoin = std::min(pitchCoin + numChangePith, maxPitchCoin);
    } else {
      oldTime = t;
      pitchCoin = minPitchCoin;
    }
  }
  AudioSource* source = nullptr;
  for (AudioSource* s : audioSource)
    if (s && !s->isPlaying()) {
      source = s;
      break;
    }
  // With every source busy, the first non-null one is taken over for the new clip.
  if (!source)
    for (AudioSource* s : audioSource)
      if (s) {
        source = s;
        break;
      }
  if (!source) return;
  source->clip = audio;
  if (typeCoin) {
    source->pitch = pitchCoin;
    oldTimePlayCoin = t;
  } else {
    // Sources are shared, so a pitch left by an earlier coin must be undone.
    source->pitch = 1.0f;
  }
  source->Play();
}

void Modules::PlayAudioClipLoop(AudioClip* audio, Transform* tran) {
  if (!tran) return;
  GameObject* g = tran->gameObject();
  auto* source = g->GetComponent<AudioSource>();
  // A source already on the object is reused, so a new track replaces the old one instead of
  // playing beside it.
  if (!source) source = g->AddComponent<AudioSource>();
  source->clip = audio;
  // The setting is read once, at this call. At 0 the loop still starts, only silently.
  source->volume = static_cast<float>(volumeBackground);
  source->loop = true;
  source->Play();
}

}  // namespace tz
