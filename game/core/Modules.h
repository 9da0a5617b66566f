// Modules: the one shared registry of the game. Every field is a static member with its
// initial value; the helpers attach item models, look up children, switch layers, play
// sounds, convert seconds to fixed steps and reset or continue a run.
#pragma once
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/platform/Device.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameEnums.h"
#include "game/core/GameRecords.h"

namespace tz {

class World;

// Default score service: none. The client sets the address it is given or the one of the
// service it starts; until then the links are empty and every score request fails at once
// without any traffic (an address that is not http:// or https:// is never opened), so the
// score features show their offline state rather than post to a port another program may hold.
inline constexpr const char* kDefaultScoreServiceBase = "";
// A score service link: `base` (ending in '/') and the page; empty without a base.
inline std::string ScoreServiceLink(const std::string& base, const char* page) {
  return base.empty() ? std::string() : base + page;
}
// Default store page and shared picture; a deployment sets its own.
inline constexpr const char* kDefaultStorePage = "https://tramzoom.example/store";
// Default privacy-policy page, opened from the settings dialog; a deployment sets its own.
inline constexpr const char* kDefaultPrivacyPage = "https://tramzoom.example/privacy";

// Every plain-value field as X(kind, type, name, initial value). The initial values live here
// only: the declarations and ResetStatics() are both made from this list, so they cannot
// drift apart. Initial values that contain commas are wrapped in parentheses.
#define TZ_MODULES_VALUES(X)                                                                       \
  /* A: run status and pacing */                                                                   \
  X(Enum, StatusGame, statusGame, StatusGame::menu)                                                \
  X(Float, float, speedGame, 0.78f)                                                                \
  X(Float, float, maxSpeedGame, 1.5f)                                                              \
  X(Float, float, moreSpeedAni, 0.0f)                                                              \
  X(Float, float, maxSpeedAni, 1.75f)                                                              \
  X(Float, float, speedAddMoreUse, 1.0f)                                                           \
  X(Float, float, speedAddUseRocket, 2.0f)                                                         \
  X(Float, float, speedSlowCollider, 0.0f)                                                         \
  X(Int, int32_t, distanceEnemy, 1)                                                                \
  X(Int, int32_t, timeFarEnemy, 5)                                                                 \
  X(Bool, bool, startBonusRoad, false)                                                             \
  X(Bool, bool, runAffterDownBonus, false)                                                         \
  X(Bool, bool, runGameOverEffect, false)                                                          \
  X(Bool, bool, getPointFirst, false)                                                              \
  /* B: run counters */                                                                            \
  X(Int, int32_t, coinPlayer, 0)                                                                   \
  X(Float, float, scorePlayer, 0.0f)                                                               \
  X(Int, int32_t, xPointPlayer, 1)                                                                 \
  X(Int, int32_t, numberXpoint, 1)                                                                 \
  X(Int, int32_t, timeSaveMe, 0)                                                                   \
  X(Int, int32_t, totalMysteryBox, 0)                                                              \
  X(Float, float, totalScoreNow, 0.0f)                                                             \
  X(Bool, bool, showScorePlay, false)                                                              \
  /* C: power-ups */                                                                               \
  X(Bool, bool, useSkis, false)                                                                    \
  X(Bool, bool, usePower, false)                                                                   \
  X(Bool, bool, useMagnet, false)                                                                  \
  X(Bool, bool, useRocket, false)                                                                  \
  X(Bool, bool, useJumper, false)                                                                  \
  X(Bool, bool, useXPoint, false)                                                                  \
  X(Bool, bool, useCable, false)                                                                   \
  X(Bool, bool, useBonus, false)                                                                   \
  X(Vec2, Vec2, timeUseSkis, (Vec2(10.0f, 12.0f)))                                                 \
  X(Vec2, Vec2, timeUsePower, (Vec2(5.0f, 10.0f)))                                                 \
  X(Vec2, Vec2, timeUseMagnet, (Vec2(5.0f, 10.0f)))                                                \
  X(Vec2, Vec2, timeUseRocket, (Vec2(5.0f, 10.0f)))                                                \
  X(Vec2, Vec2, timeUseXPoint, (Vec2(5.0f, 10.0f)))                                                \
  X(Vec2, Vec2, timeUseCable, (Vec2(5.0f, 10.0f)))                                                 \
  X(Int, int32_t, levelUpgradePower, 0)                                                            \
  X(Int, int32_t, levelUpgradeMagnet, 0)                                                           \
  X(Int, int32_t, levelUpgradeRocket, 0)                                                           \
  X(Int, int32_t, levelUpgradeXPoint, 0)                                                           \
  X(Int, int32_t, levelUpgradeCable, 0)                                                            \
  X(Int, int32_t, levelUpgradeSkis, 0)                                                             \
  X(Int, int32_t, maxLevelItem, 10)                                                                \
  X(Float, float, timeAddPerLevel, 3.0f)                                                           \
  X(Bool, bool, allowUseHoverbike, true)                                                           \
  /* D: wallet, inventory and unlocks */                                                           \
  X(Int, int32_t, versionCode, 2)                                                                  \
  X(Int, int32_t, totalKey, 10)                                                                    \
  X(Int, int32_t, totalCoin, 0)                                                                    \
  X(Float, float, totalScore, 100.0f)                                                              \
  X(Int, int32_t, totalSkis, 5)                                                                    \
  X(Int, int32_t, totalScoreBooster, 0)                                                            \
  X(Int, int32_t, totalHeadStart, 0)                                                               \
  X(Int, int32_t, maxHoverboard, 9999)                                                             \
  X(Int, int32_t, maxHeadstart, 10)                                                                \
  X(Int, int32_t, maxScorebooster, 7)                                                              \
  X(String, std::string, codeHeroUse, "001")                                                       \
  X(String, std::string, codeSkisUse, "001")                                                       \
  X(StringList, std::vector<std::string>, listHeroUnlock, (std::vector<std::string>{"001"}))       \
  X(StringList, std::vector<std::string>, listSkisUnlock, (std::vector<std::string>{"001"}))       \
  X(String, std::string, codeHeroReward, "002")                                                    \
  X(String, std::string, codeSkisReward, "002")                                                    \
  X(Int, int32_t, bonusFirst, 0)                                                                   \
  /* E: settings and first-run guide */                                                            \
  X(Int, int32_t, indexLanguage, 0)                                                                \
  X(Int, int32_t, autoCheckLang, 1)                                                                \
  X(Int, int32_t, volumeBackground, 1)                                                             \
  X(Int, int32_t, volumeAction, 1)                                                                 \
  X(Int, int32_t, reducedEffect, 0)                                                                \
  X(Int, int32_t, skyEffect, 0)                                                                    \
  X(Int, int32_t, valueSensitivity, 60)                                                            \
  X(Int, int32_t, countryEnemy, 1)                                                                 \
  X(Int, int32_t, curvedWorld, 1)                                                                  \
  X(Int, int32_t, clickRate, 0)                                                                    \
  X(Int, int32_t, totalUseGame, 0)                                                                 \
  X(String, std::string, gameGuide, "YES")                                                         \
  X(Int, int32_t, stepGuide, 0)                                                                    \
  /* F: track and placement distances */                                                           \
  X(Int, int32_t, indexTypeTerrain, 0)                                                             \
  X(Int, int32_t, indexRunTerrain, 0)                                                              \
  X(Float, float, pointRunTerrain, 0.0f)                                                           \
  X(Float, float, pointHeroTerrain, 0.0f)                                                          \
  X(String, std::string, listCodeTerrain, "")                                                      \
  X(Float, float, rangeReborn, 100.0f)                                                             \
  X(Float, float, rangeRunObj, 100.0f)                                                             \
  X(Float, float, rangeShowCoin, 50.0f)                                                            \
  X(Float, float, rangeTakeOff, 30.0f)                                                             \
  X(Float, float, rangeHireBack, 10.0f)                                                            \
  X(Float, float, timeShowChest, 1.5f)                                                             \
  /* G: missions and challenges */                                                                 \
  X(Bool, bool, newMissions, false)                                                                \
  X(Bool, bool, newChallenge, false)                                                               \
  X(String, std::string, dataMissionsUse, "")                                                      \
  X(String, std::string, dataChallengeUse, "")                                                     \
  X(String, std::string, dataMissionsNew, "")                                                      \
  X(String, std::string, dataChallengeNew, "")                                                     \
  X(String, std::string, dataMissionsOld, "")                                                      \
  X(String, std::string, dataChallengeOld, "")                                                     \
  X(Int, int32_t, indexItemMissions, 0)                                                            \
  X(Int, int32_t, totalItemMissions, 0)                                                            \
  X(Int, int32_t, runItemMissions, 0)                                                              \
  X(Int, int32_t, indexBonusMissions, 0)                                                           \
  X(Int, int32_t, totalBonusMissions, 0)                                                           \
  X(StringList, std::vector<std::string>, listTextRequire, {})                                     \
  X(StringList, std::vector<std::string>, listTextColect, {})                                      \
  X(Int, int32_t, indexBonusChallenge, 0)                                                          \
  X(Int, int32_t, totalBonusChallenge, 0)                                                          \
  X(Bool, bool, autoGetMissions, true)                                                             \
  X(Bool, bool, autoGetChallenge, true)                                                            \
  /* H: score web service, online race and rankings. The base address is a setting and */          \
  /* comes before the links made from it. */                                                       \
  X(String, std::string, scoreServiceBase, kDefaultScoreServiceBase)                               \
  X(String, std::string, linkPost, ScoreServiceLink(scoreServiceBase, "PostScoreTZ.php"))          \
  X(String, std::string, linkGet, ScoreServiceLink(scoreServiceBase, "GetScoreTZ.php"))            \
  X(String, std::string, linkGetCountry,                                                           \
    ScoreServiceLink(scoreServiceBase, "GetScoreCountryTZ.php"))                                   \
  X(String, std::string, linkGetDataMultiplayer,                                                   \
    ScoreServiceLink(scoreServiceBase, "GetDataMultiplayerTZ.php"))                                \
  X(String, std::string, linkGetMissions, ScoreServiceLink(scoreServiceBase, "GetMissions.php"))   \
  X(String, std::string, linkGetChallenge, ScoreServiceLink(scoreServiceBase, "GetChallenge.php")) \
  X(Float, float, requestTime, 0.1f)                                                               \
  X(Float, float, maxTime, 10.0f)                                                                  \
  X(String, std::string, namePlayOnline, "")                                                       \
  X(String, std::string, nameRoomOnline, "")                                                       \
  X(StringList, std::vector<std::string>, listNamePlayer, {})                                      \
  X(Bool, bool, startViewOnline, false)                                                            \
  X(Int, int32_t, winNow, 0)                                                                       \
  X(Int, int32_t, loseNow, 0)                                                                      \
  X(Int, int32_t, failNow, 0)                                                                      \
  X(Int, int32_t, bonusWin, 0)                                                                     \
  X(Int, int32_t, totalWin, 0)                                                                     \
  /* I: social network */                                                                          \
  X(String, std::string, fbName, "Null")                                                           \
  X(String, std::string, fbLinkAvatar, "Null")                                                     \
  X(StringList, std::vector<std::string>, fbAvatarEnemy, {})                                       \
  X(StringList, std::vector<std::string>, fbNameEnemy, {})                                         \
  X(FloatList, std::vector<float>, fbHighScore, {})                                                \
  X(String, std::string, bonusFacebook, "No")                                                      \
  X(Int, int32_t, coinBonusInvite, 300)                                                            \
  X(Int, int32_t, coinMaxInvite, 5000)                                                             \
  X(String, std::string, linkChange, kDefaultStorePage)                                            \
  X(String, std::string, linkStoreGame, "?index=0")                                                \
  X(String, std::string, linkIconGame, kDefaultStorePage)                                          \
  X(String, std::string, linkPrivacyPolicy, kDefaultPrivacyPage)                                   \
  /* J: adverts, rewards and page flow */                                                          \
  X(String, std::string, itemBonusViewAds, "Skis")                                                 \
  X(Vec2, Vec2, numberSkisBonus, (Vec2(1.0f, 3.0f)))                                               \
  X(Vec2, Vec2, numberKeyBonus, (Vec2(1.0f, 2.0f)))                                                \
  X(Int, int32_t, timeShowInterstitial, 1)                                                         \
  X(Int, int32_t, runTimeShowInterstitial, 0)                                                      \
  X(Int, int32_t, oldTypeMessage, 2)                                                               \
  X(String, std::string, nextPageOpenBox, "ShowAchievement")                                       \
  X(Bool, bool, autoTapPlay, false)                                                                \
  X(Vec2, Vec2, KTCScenes, (Vec2(480.0f, 800.0f)))                                                 \
  /* K: sound */                                                                                   \
  X(Float, float, maxPitchCoin, 0.95f)                                                             \
  X(Float, float, minPitchCoin, 0.75f)                                                             \
  X(Float, float, pitchCoin, 0.95f)                                                                \
  X(Float, float, numChangePith, 0.04f)                                                            \
  X(Float, float, oldTime, 0.0f)                                                                   \
  X(Float, float, oldTimePlayCoin, 0.0f)

// Every reference field (non-owning, filled by scene components) as X(type, name). They all
// start empty.
#define TZ_MODULES_REFS(X)                                    \
  /* the world the game runs in: time, random draws */        \
  X(World*, world)                                            \
  /* G: missions and challenges (set by the resource list) */ \
  X(std::vector<ListMissionsClass>, listMissions)             \
  X(std::vector<ListChallengeClass>, listChallenge)           \
  /* H, I: online and social */                               \
  X(GameObject*, networkManager)                              \
  X(GameObject*, facebookController)                          \
  X(Sprite*, fbMyAvatar)                                      \
  X(Sprite*, fbEnemyAvatar)                                   \
  /* K: sound */                                              \
  X(std::vector<AudioSource*>, audioSource)                   \
  X(AudioClip*, audioBackgrond)                               \
  X(AudioClip*, audioRoadBonus)                               \
  X(AudioClip*, audioButton)                                  \
  X(AudioClip*, audioTapPlay)                                 \
  X(AudioClip*, audioOpenBox)                                 \
  X(AudioClip*, audioShowMessage)                             \
  X(AudioClip*, audioSurprise)                                \
  X(AudioClip*, audioBonusText)                               \
  X(AudioClip*, audioSwipeMove)                               \
  X(AudioClip*, audioSwipeUp)                                 \
  X(AudioClip*, audioSwipeDown)                               \
  X(AudioClip*, audioUpSkis)                                  \
  X(AudioClip*, audioCollider)                                \
  X(AudioClip*, audioColliderDie)                             \
  X(AudioClip*, audioBrokenGlass)                             \
  X(AudioClip*, audioRocket)                                  \
  X(AudioClip*, audioCable)                                   \
  X(AudioClip*, audioTrapoline)                               \
  X(AudioClip*, audioParReborn)                               \
  X(AudioClip*, audioParColSkis)                              \
  X(AudioClip*, audioEatBonusBox)                             \
  X(AudioClip*, audioPoStart)                                 \
  X(AudioClip*, audioPoNear)                                  \
  X(AudioClip*, audioPoFar)                                   \
  /* L: scene objects of the run */                           \
  X(GameObject*, mainCharacter)                               \
  X(std::vector<GameObject*>, listHeroUse)                    \
  X(std::vector<GameObject*>, listSkisUse)                    \
  X(GameObject*, itemShoeLeft)                                \
  X(GameObject*, itemShoeRight)                               \
  X(GameObject*, itemMagnet)                                  \
  X(GameObject*, itemRocket)                                  \
  X(GameObject*, itemCable)                                   \
  X(Text*, textCoinPlay)                                      \
  X(Text*, textScorePlay)                                     \
  X(Text*, textXPointPlay)                                    \
  X(Text*, textHighScore)                                     \
  X(Text*, textDebug)                                         \
  X(GameObject*, panelEffectAddPoint)                         \
  X(GameObject*, containEffectAddPoint)                       \
  X(GameObject*, panelHighScoreNow)                           \
  X(GameObject*, panelViewEnemy)                              \
  X(GameObject*, panelGameGuide)                              \
  X(GameObject*, panelMissions)                               \
  X(GameObject*, panelChallenge)                              \
  X(GameObject*, panelBonus)                                  \
  X(GameObject*, panelBGEffectBonus)                          \
  X(GameObject*, panelTextEffectBonus)                        \
  X(GameObject*, panelTextEffectWinLose)                      \
  X(GameObject*, panelCrackGlass)                             \
  X(GameObject*, panelFakeCity)                               \
  X(GameObject*, containMesItems)                             \
  X(GameObject*, containButtonBuy)                            \
  X(GameObject*, panelShowEatItemsLeft)                       \
  X(GameObject*, panelShowEatItemsRight)                      \
  X(GameObject*, mesSaveMeBox)                                \
  X(GameObject*, mesNotEnoughKey)                             \
  X(GameObject*, bonusFirstBox)                               \
  X(GameObject*, resultOnlineBox)                             \
  X(GameObject*, parentResultOnline)                          \
  X(GameObject*, containMainGame)                             \
  X(GameObject*, containHeroConstruct)                        \
  X(GameObject*, containAchievement)                          \
  X(GameObject*, containShopItem)                             \
  X(GameObject*, containHighScore)                            \
  X(GameObject*, containOpenBox)                              \
  X(GameObject*, parReborn)                                   \
  X(GameObject*, parSkisCollider)                             \
  X(GameObject*, parSpeedFly)                                 \
  X(GameObject*, listResources)                               \
  X(GameObject*, poolTerrains)                                \
  X(GameObject*, poolOthers)                                  \
  /* M: icons */                                              \
  X(std::vector<Sprite*>, listIconItem)                       \
  X(std::vector<Sprite*>, listIconBonus)                      \
  X(Sprite*, iconHeadStart)                                   \
  X(Sprite*, iconScoreBooster)                                \
  X(Sprite*, iconAvatarNull)

// A plain-value field of the registry, for dumps and for setting values from outside.
struct ModulesField {
  enum Kind { Bool, Int, Float, String, Vec2, Enum, StringList, FloatList };
  const char* name;
  Kind kind;
  void* ptr;             // the static member itself
  const char* enumType;  // Enum fields: the enumeration's type name, else null
};
using FieldRef = ModulesField;

struct Modules {
#define TZ_MODULES_DECLARE_VALUE(kind, type, name, init) inline static type name = init;
#define TZ_MODULES_DECLARE_REF(type, name) inline static type name{};
  TZ_MODULES_VALUES(TZ_MODULES_DECLARE_VALUE)
  TZ_MODULES_REFS(TZ_MODULES_DECLARE_REF)
#undef TZ_MODULES_DECLARE_VALUE
#undef TZ_MODULES_DECLARE_REF

  Modules() = default;

  // ---- registry ----------------------------------------------------------------------
  // Every field back to its initial value (a new headless run, tests). Also clears `world`.
  static void ResetStatics();
  // Before a scene is replaced: every reference to an object (or a component of one) for
  // which `dies` holds becomes empty, list entries in place, so nothing points at a released
  // object. Assets and objects kept across scene loads stay.
  static void ForgetSceneObjects(const std::function<bool(const GameObject*)>& dies);
  // Sets the score service base address and remakes every service link from it. A missing
  // trailing "/" is added, so the links stay "base/Script.php".
  static void SetScoreServiceBase(std::string base);

  // ---- run reset and continue --------------------------------------------------------
  static void ResetGame();
  static void RebornGame();
  // Parse the active mission / challenge record and clear the run's progress.
  static void ResetMissions();
  static void ResetChallenge();
  // Head-start availability: the flag, and the lock picture of the in-run head-start button.
  static void SetAllowHoverbike(bool valueSet);

  // ---- helpers -----------------------------------------------------------------------
  // (minimum seconds, maximum seconds) of a power-up at its upgrade level.
  static Vec2 GetTimeItemUse(TypeItems codeItem);
  // Whole seconds as fixed physics steps, rounded up.
  static int SecondsToTimePerFrame(int seconds);
  // Decimal digits to a number; no sign, no validation (the number wraps on overflow).
  static int IntParseFast(std::string_view value);
  // First descendant with exactly this name, depth first in child order.
  static GameObject* GetChildGameObject(GameObject* obj, std::string_view name);
  // Attaches a copy of `itemAdd` to the bone its ItemAddHero names for `codeBody`.
  static GameObject* SetModelUseItem(Transform* root, std::string_view codeBody,
                                     GameObject* itemAdd, std::string nameItem, bool autoScale);
  static void RemoveModelUseItem(Transform* root, std::string_view nameItem);
  static GameObject* HideModelUseItem(Transform* root, std::string_view nameItem);
  static void SetLayer(GameObject* parent, std::string_view layerName, bool includeChildren);
  // One-shot sound from the pool `audioSource`; coin sounds are throttled and pitched.
  static void PlayAudioClipFree(AudioClip* audio, bool typeCoin);
  // Looping sound on the object of `tran` (music).
  static void PlayAudioClipLoop(AudioClip* audio, Transform* tran);

  // ---- in-run panels (the head-up display's RunHud does the work) --------------------
  // Shows (or restarts with a newly drawn duration) the timer panel of a running power-up.
  static void SetPanelShowItem(TypeItems codeItem, Sprite* icon);
  // A "+N" pop-up copied under `parent` at local `location`, destroyed after `timeDestroy` s.
  static void ShowPanelEffectAddPoint(int pointAdd, Vec3 location, GameObject* parent,
                                      float timeDestroy);

  // ---- saved progress ----------------------------------------------------------------
  // Write-through: each Save... writes its key(s) from the field(s) of the same name through
  // the scrambled store (or as plain integers) and flushes before it returns. The bodies are
  // in SaveProgress.cpp.
  static void SaveScore();
  static void SaveCoin();
  static void SaveKey();
  static void SaveSkis();
  static void SaveHeadStart();
  static void SaveScoreBooster();
  static void SaveBodyHero();
  static void SaveSkisHero();
  static void SaveLevelRocket();
  static void SaveLevelPower();
  static void SaveLevelMagnet();
  static void SaveLevelXPoint();
  static void SaveLevelCable();
  static void SaveLevelSkis();
  static void SaveListHeroUnlock();
  static void SaveListSkisUnlock();
  static void SaveBonusFacebook();
  // Language code, music, sound, effects, sky effect, sensitivity, country rivals, curved world.
  static void SaveSettingValue();
  static void SaveCheckLanguage();
  static void SaveRateGame();
  static void SaveCheckInviteFB();
  static void SaveGameGuide();
  static void SaveDataMissions();
  static void SaveDataChallenge();
  static void SaveDataMissionsOld();
  static void SaveDataChallengeOld();
  static void SaveIndexTypeTerrain();
  static void SaveIndexRunTerrain();
  static void SavePointRunTerrain();
  static void SavePointHeroTerrain();
  static void SaveCodeRunTerrain();
  static void SaveNetworkNamePlay();
  static void SaveNetworkNameRoom();
  static void SaveBonusWinFirst();
  // The current local date-time as six plain integers: firstSave + "Year" ... + "Second".
  static void SaveNewDateTime(const std::string& firstSave);
  // The date-time SaveNewDateTime stored under `firstSave`; a missing part takes the same
  // part of the current local date-time.
  static LocalDateTime LoadOldDateTime(const std::string& firstSave);
  // The start-up load: the scrambler key from the device, every saved value into its field,
  // language detection, the data-version reset, the day change and the online names.
  static void LoadDataSave();
  // The main page's swipe thresholds from valueSensitivity (higher means shorter swipes).
  static void UpdateValueSensitivity();
  // The saved-progress operations above by name, for the headless client's `call`: true when
  // `name` is one of them, and CallSaveByName runs it (false with a reason on bad arguments).
  static bool IsSaveOperation(std::string_view name);
  static bool CallSaveByName(std::string_view name, const nlohmann::json& args, std::string* error);
  static std::vector<std::string> SaveOperationNames();

  // ---- outside access (headless client, dumps, tests) --------------------------------
  static const std::vector<ModulesField>& ScalarFields();
  static const ModulesField* FindField(std::string_view name);
  // Every plain-value field by name: enumerations as numbers, pairs as [x, y].
  static nlohmann::json DumpScalars();
  // Sets one field from a JSON value of its kind; enumerations also take "StatusGame.play".
  // False (field untouched, reason in `error`) for an unknown name or a value of the wrong
  // kind or range.
  static bool SetScalar(std::string_view name, const nlohmann::json& value, std::string* error);
  // Calls a static operation by name with literal arguments (a JSON array, a single value or
  // null); false for an unknown name or bad arguments.
  static bool CallByName(std::string_view name, const nlohmann::json& args, std::string* error);
  static std::vector<std::string> CallableNames();
  // An operation another part provides by name (the run-end dialogs' banners, for instance),
  // so callers reach it before and without a compile-time link; a later one of the same name
  // replaces it. Operations of the registry itself come first and cannot be replaced.
  using NamedOperation = std::function<bool(const nlohmann::json& args, std::string* error)>;
  static void AddOperation(std::string name, NamedOperation op);
  static void RemoveOperation(std::string_view name);

  // ---- the saved place on the track (body in game/track/TrackPlace.cpp) --------------
  // Takes the place from the stream controller on "MainCamera" and, when its list position
  // is not negative, stores and saves it; a negative one keeps the previous place.
  static void UpdateIndexRunTerrain();
};

}  // namespace tz
