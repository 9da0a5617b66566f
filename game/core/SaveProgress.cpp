// Saved progress: the write-through save operations of the registry, the start-up load, the
// day change, the free-reward date-times and the swipe sensitivity.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "game/core/LanguageSource.h"
#include "game/core/Modules.h"
#include "game/core/SaveLoadData.h"
#include "game/core/SwipeSensitivity.h"
#include "game/core/SwipeThresholds.h"

namespace tz {

namespace {

using game::SaveLoadData;
using Json = nlohmann::json;

// ---- stores -----------------------------------------------------------------------------

// Scrambled text: the readable copy and the scrambled one, then a flush.
void SaveText(const std::string& key, const std::string& value) {
  SaveLoadData::SaveData(key, value, true);
}

// The accepted scrambled text, or `fallback` when it reads as empty (absent, copies that
// disagree, a character outside the scrambler's table).
std::string LoadText(const std::string& key, const std::string& fallback) {
  std::string value = SaveLoadData::LoadData(key, true);
  return value.empty() ? fallback : value;
}

int32_t LoadWhole(const std::string& key, const std::string& fallback) {
  return Modules::IntParseFast(LoadText(key, fallback));
}

// A saved whole number kept to its valid range: a value edited by hand or written by another
// version reads as the nearest valid one (with a warning), so no later sum, product or
// conversion of it can leave its range.
int32_t LoadWholeIn(const std::string& key, const std::string& fallback, int32_t lo, int32_t hi) {
  int32_t v = LoadWhole(key, fallback);
  int32_t kept = std::clamp(v, lo, std::max(lo, hi));
  if (kept != v)
    Log().warn("saved progress: {} holds {}, outside {} to {}; using {}", key, v, lo, hi, kept);
  return kept;
}

void SaveWhole(const std::string& key, int32_t value) { SaveText(key, std::to_string(value)); }

Preferences* PlainStore() {
  Preferences* store = SaveLoadData::GetPreferences();
  if (!store) Log().warn("saved progress: no preference store, plain values are not kept");
  return store;
}

// Plain integers bypass the scrambler: the store's own integer values.
int32_t LoadPlainInt(const std::string& key, int32_t fallback) {
  Preferences* store = PlainStore();
  return store ? store->GetInt(key, fallback) : fallback;
}

void SavePlainInt(const std::string& key, int32_t value) {
  if (Preferences* store = PlainStore()) {
    store->SetInt(key, value);
    store->SaveInBackground();
  }
}

// ---- value forms ------------------------------------------------------------------------

// Nearest whole number, a half going to the even neighbour (the default rounding mode), kept
// inside the 32-bit range so an absurd value cannot overflow the conversion; not-a-number
// gives 0.
int32_t RoundHalfEven(double v) {
  if (std::isnan(v)) return 0;
  double r = std::nearbyint(v);
  constexpr double lo = std::numeric_limits<int32_t>::min();
  constexpr double hi = std::numeric_limits<int32_t>::max();
  if (r <= lo) return std::numeric_limits<int32_t>::min();
  if (r >= hi) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(r);
}

// A float times 1000 (in float arithmetic), rounded half to even: -0.0625 gives "-62".
std::string FixedPointText(float value) {
  float scaled = value * 1000.0f;
  return std::to_string(RoundHalfEven(static_cast<double>(scaled)));
}

// The whole number over 1000. A leading "-" negates the value; every "-" is dropped before the
// digits are read.
float FixedPointFrom(const std::string& text) {
  if (text.empty() || text[0] != '-')
    return static_cast<float>(Modules::IntParseFast(text)) / 1000.0f;
  std::string digits;
  for (char c : text)
    if (c != '-') digits += c;
  return -(static_cast<float>(Modules::IntParseFast(digits)) / 1000.0f);
}

std::string JoinList(const std::vector<std::string>& items) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ';';
    out += items[i];
  }
  return out;
}

// Every piece between ";" is an item, empty ones included.
std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> out;
  size_t from = 0;
  while (true) {
    size_t at = text.find(';', from);
    if (at == std::string::npos) {
      out.push_back(text.substr(from));
      return out;
    }
    out.push_back(text.substr(from, at - from));
    from = at + 1;
  }
}

// The whole number of piece `i`, or 0 when the text has fewer pieces.
int32_t WholeAt(const std::vector<std::string>& pieces, size_t i) {
  return i < pieces.size() ? Modules::IntParseFast(pieces[i]) : 0;
}

std::string DateText(const LocalDateTime& t) {
  return std::to_string(t.day) + ";" + std::to_string(t.month) + ";" + std::to_string(t.year);
}

Random& NameRandom() {
  static Random fallback(1);
  return Modules::world ? Modules::world->random() : fallback;
}

// ---- start-up steps ---------------------------------------------------------------------

// The scrambler key: the first five characters of the install's identifier, so saved values
// read back only on the install that wrote them.
void SetScramblerKeyFromDevice() {
  Preferences* store = SaveLoadData::GetPreferences();
  if (!store) {
    Log().warn("saved progress: no preference store, the scrambler keeps its initial key");
    return;
  }
  std::string error;
  std::string id = LoadOrCreateDeviceId(store->Folder(), &error);
  if (id.size() < 5) {
    // Values saved now are scrambled with the initial key; a later start that has the
    // identifier still reads them (SaveLoadData::LoadData) and moves them to its key.
    Log().warn("saved progress: no device identifier ({}), the scrambler keeps its initial key",
               error);
    SaveLoadData::khoaBiMat = SaveLoadData::InitialKey();
    return;
  }
  SaveLoadData::khoaBiMat = id.substr(0, 5);
}

// Returns true when the language was taken from the device.
bool LoadLanguage() {
  Modules::autoCheckLang = LoadWholeIn("SaveCheckLanguage", "1", 0, 1);
  const LanguageSource* langs = LanguageSource::Get();
  if (!langs) {
    Log().warn("saved progress: no language tables, the language stays at {}",
               Modules::indexLanguage);
    return false;
  }
  if (Modules::autoCheckLang == 1) {
    int index = langs->IndexOfCode(langs->CodeOfSystemLanguage(SystemLanguage()));
    if (index >= 0 && langs->Offered(index)) {
      Modules::indexLanguage = index;
      Modules::autoCheckLang = 0;
      return true;
    }
  }
  int index = langs->IndexOfCode(LoadText("SaveSetLanguage", "EN"));
  if (index < 0) index = 0;
  if (langs->Offered(index)) Modules::indexLanguage = index;
  return false;
}

// A changed data version drops the saved place on the track (all but the hero's height).
void CheckDataVersion() {
  if (LoadPlainInt("SaveVersionCode", 0) == Modules::versionCode) return;
  SavePlainInt("SaveVersionCode", Modules::versionCode);
  for (const char* key :
       {"SaveIndexTypeTerrain", "SaveIndexRunTerrain", "SavePointRunTerrain", "SaveCodeRunTerrain"})
    SaveLoadData::DeleteVar(key);
}

// Any difference from the last day the game started (a later or an earlier date) is a new day.
void CheckDayChange() {
  std::vector<std::string> old = SplitList(LoadText("SaveOldDay", "1;1;2000"));
  LocalDateTime today = LocalClock().Now();
  if (WholeAt(old, 0) != today.day || WholeAt(old, 1) != today.month ||
      WholeAt(old, 2) != today.year) {
    Modules::newMissions = true;
    Modules::newChallenge = true;
    SaveText("SaveOldDay", DateText(today));
    Modules::coinMaxInvite = 5000;
    Modules::SaveCheckInviteFB();
  } else {
    Modules::newMissions = false;
    Modules::newChallenge = false;
  }
}

std::string LoadOnlineName(const std::string& key, const std::string& prefix) {
  std::string name = SaveLoadData::LoadData(key, true);
  if (name.empty()) name = prefix + std::to_string(NameRandom().Range(0, 1000));
  return name;
}

constexpr const char* kDateTimeParts[] = {"Year", "Month", "Day", "Hour", "Minute", "Second"};

}  // namespace

// ---- save operations --------------------------------------------------------------------

void Modules::SaveScore() {
  SaveWhole("SaveScore", RoundHalfEven(static_cast<double>(totalScore)));
}
void Modules::SaveCoin() { SaveWhole("SaveCoin", totalCoin); }
void Modules::SaveKey() { SaveWhole("SaveKey", totalKey); }
void Modules::SaveSkis() { SaveWhole("SaveSkis", totalSkis); }
void Modules::SaveHeadStart() { SaveWhole("SaveHeadStart", totalHeadStart); }
void Modules::SaveScoreBooster() { SaveWhole("SaveScoreBooster", totalScoreBooster); }
void Modules::SaveBodyHero() { SaveText("SaveBodyHero", codeHeroUse); }
void Modules::SaveSkisHero() { SaveText("SaveSkisHero", codeSkisUse); }
void Modules::SaveLevelRocket() { SaveWhole("SaveLevelRocket", levelUpgradeRocket); }
void Modules::SaveLevelPower() { SaveWhole("SaveLevelPower", levelUpgradePower); }
void Modules::SaveLevelMagnet() { SaveWhole("SaveLevelMagnet", levelUpgradeMagnet); }
void Modules::SaveLevelXPoint() { SaveWhole("SaveLevelXPoint", levelUpgradeXPoint); }
void Modules::SaveLevelCable() { SaveWhole("SaveLevelCable", levelUpgradeCable); }
void Modules::SaveLevelSkis() { SaveWhole("SaveLevelSkis", levelUpgradeSkis); }
void Modules::SaveListHeroUnlock() { SaveText("SaveHeroUnlock", JoinList(listHeroUnlock)); }
void Modules::SaveListSkisUnlock() { SaveText("SaveSkisUnlock", JoinList(listSkisUnlock)); }
void Modules::SaveBonusFacebook() { SaveText("SaveBonusFacebook", bonusFacebook); }

void Modules::SaveSettingValue() {
  const LanguageSource* langs = LanguageSource::Get();
  if (std::string code = langs ? langs->Code(indexLanguage) : std::string(); !code.empty())
    SaveText("SaveSetLanguage", code);
  else  // no such language: keep the stored choice rather than index past the list
    Log().warn("SaveSettingValue: indexLanguage {} is not a language, language not saved",
               indexLanguage);
  SaveWhole("SaveSetVolumeBG", volumeBackground);
  SaveWhole("SaveSetVolumeAT", volumeAction);
  SaveWhole("SaveReducedEffect", reducedEffect);
  SaveWhole("SaveSkyEffect", skyEffect);
  SaveWhole("SaveSensitivity", valueSensitivity);
  SaveWhole("SaveCountryEnemy", countryEnemy);
  SaveWhole("SaveCurvedWorld", curvedWorld);
}

void Modules::SaveCheckLanguage() { SaveWhole("SaveCheckLanguage", autoCheckLang); }
void Modules::SaveRateGame() { SaveWhole("SaveRateGame", clickRate); }
void Modules::SaveCheckInviteFB() { SaveWhole("SaveCheckInviteFB", coinMaxInvite); }
void Modules::SaveGameGuide() { SaveText("SaveGameGuide", gameGuide); }
void Modules::SaveDataMissions() { SaveText("SaveDataMissions", dataMissionsUse); }
void Modules::SaveDataChallenge() { SaveText("SaveDataChallenge", dataChallengeUse); }
void Modules::SaveDataMissionsOld() { SaveText("SaveDataMissionsOld", dataMissionsOld); }
void Modules::SaveDataChallengeOld() { SaveText("SaveDataChallengeOld", dataChallengeOld); }
void Modules::SaveIndexTypeTerrain() { SaveWhole("SaveIndexTypeTerrain", indexTypeTerrain); }
void Modules::SaveIndexRunTerrain() { SaveWhole("SaveIndexRunTerrain", indexRunTerrain); }
void Modules::SavePointRunTerrain() {
  SaveText("SavePointRunTerrain", FixedPointText(pointRunTerrain));
}
void Modules::SavePointHeroTerrain() {
  SaveText("SavePointHeroTerrain", FixedPointText(pointHeroTerrain));
}
void Modules::SaveCodeRunTerrain() { SaveText("SaveCodeRunTerrain", listCodeTerrain); }
void Modules::SaveNetworkNamePlay() { SaveText("NetworkNamePlay", namePlayOnline); }
void Modules::SaveNetworkNameRoom() { SaveText("NetworkNameRoom", nameRoomOnline); }
void Modules::SaveBonusWinFirst() {
  SaveText("SaveBonusWinFirst", std::to_string(bonusFirst) + ";" + std::to_string(bonusWin) + ";" +
                                    std::to_string(totalWin));
}

// ---- free-reward date-times -------------------------------------------------------------

void Modules::SaveNewDateTime(const std::string& firstSave) {
  Preferences* store = PlainStore();
  if (!store) return;
  LocalDateTime now = LocalClock().Now();
  const int parts[] = {now.year, now.month, now.day, now.hour, now.minute, now.second};
  for (size_t i = 0; i < std::size(parts); ++i)
    store->SetInt(firstSave + kDateTimeParts[i], parts[i]);
  store->SaveInBackground();  // one flush: the six parts reach the disk together
}

LocalDateTime Modules::LoadOldDateTime(const std::string& firstSave) {
  LocalDateTime now = LocalClock().Now();
  LocalDateTime t;
  int* parts[] = {&t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second};
  const int fallback[] = {now.year, now.month, now.day, now.hour, now.minute, now.second};
  for (size_t i = 0; i < std::size(parts); ++i)
    *parts[i] = LoadPlainInt(firstSave + kDateTimeParts[i], fallback[i]);
  // Parts that make no real date-time (edited by hand, half written by another version) would
  // give meaningless waits; the reward timer then starts from now instead.
  if (!IsValidDateTime(t)) {
    Log().warn("LoadOldDateTime: {} holds no valid date-time, using now", firstSave);
    return now;
  }
  return t;
}

// ---- the start-up load ------------------------------------------------------------------

void Modules::LoadDataSave() {
  SetScramblerKeyFromDevice();

  constexpr int32_t kAny = std::numeric_limits<int32_t>::max();
  totalScore = static_cast<float>(LoadWholeIn("SaveScore", "100", 0, kAny));
  totalCoin = LoadWholeIn("SaveCoin", "0", 0, kAny);
  totalKey = LoadWholeIn("SaveKey", "0", 0, kAny);
  totalSkis = LoadWholeIn("SaveSkis", "5", 0, maxHoverboard);
  totalHeadStart = LoadWholeIn("SaveHeadStart", "3", 0, maxHeadstart);
  totalScoreBooster = LoadWholeIn("SaveScoreBooster", "0", 0, maxScorebooster);
  codeHeroUse = LoadText("SaveBodyHero", "001");
  codeSkisUse = LoadText("SaveSkisHero", "001");
  levelUpgradeRocket = LoadWholeIn("SaveLevelRocket", "0", 0, maxLevelItem);
  levelUpgradePower = LoadWholeIn("SaveLevelPower", "0", 0, maxLevelItem);
  levelUpgradeMagnet = LoadWholeIn("SaveLevelMagnet", "0", 0, maxLevelItem);
  levelUpgradeXPoint = LoadWholeIn("SaveLevelXPoint", "0", 0, maxLevelItem);
  levelUpgradeCable = LoadWholeIn("SaveLevelCable", "0", 0, maxLevelItem);
  levelUpgradeSkis = LoadWholeIn("SaveLevelSkis", "0", 0, maxLevelItem);
  listHeroUnlock = SplitList(LoadText("SaveHeroUnlock", "001"));
  listSkisUnlock = SplitList(LoadText("SaveSkisUnlock", "001"));
  // "001" is every player's from the start, and the entry in use is one the player owns: a
  // hand-edited or half-written store would otherwise dress the runner in a locked entry.
  for (auto [list, use] :
       {std::pair{&listHeroUnlock, &codeHeroUse}, std::pair{&listSkisUnlock, &codeSkisUse}}) {
    if (std::find(list->begin(), list->end(), "001") == list->end())
      list->insert(list->begin(), "001");
    if (std::find(list->begin(), list->end(), *use) == list->end()) {
      Log().warn("saved progress: {} is in use but not unlocked; using 001", *use);
      *use = "001";
    }
  }
  bonusFacebook = LoadText("SaveBonusFacebook", "No");

  bool detected = LoadLanguage();
  if (indexLanguage < 0) indexLanguage = 0;
  if (fbName == "Null") {
    if (const LanguageSource* langs = LanguageSource::Get()) fbName = langs->NoName(indexLanguage);
  }

  volumeBackground = LoadWholeIn("SaveSetVolumeBG", "1", 0, 1);
  volumeAction = LoadWholeIn("SaveSetVolumeAT", "1", 0, 1);
  reducedEffect = LoadWholeIn("SaveReducedEffect", "0", 0, 2);
  // The slider gives 0 to 100: anything else (a damaged store) would turn every touch into a
  // swipe or none into one, so it falls back to the default.
  std::string sensitivity = LoadText("SaveSensitivity", "60");
  bool digits = !sensitivity.empty() && sensitivity.size() <= 3 &&
                sensitivity.find_first_not_of("0123456789") == std::string::npos;
  valueSensitivity = digits ? IntParseFast(sensitivity) : 60;
  if (valueSensitivity > 100) valueSensitivity = 60;
  countryEnemy = LoadWholeIn("SaveCountryEnemy", "1", 0, 1);
  curvedWorld = LoadWholeIn("SaveCurvedWorld", "1", 0, 1);
  clickRate = LoadWholeIn("SaveRateGame", "0", 0, 1);
  coinMaxInvite = LoadWholeIn("SaveCheckInviteFB", "5000", 0, 5000);

  if (detected) {
    SaveCheckLanguage();
    SaveSettingValue();
  }

  CheckDataVersion();

  indexTypeTerrain = LoadWhole("SaveIndexTypeTerrain", "0");
  indexRunTerrain = LoadWhole("SaveIndexRunTerrain", "0");
  pointRunTerrain = FixedPointFrom(LoadText("SavePointRunTerrain", "0"));
  pointHeroTerrain = FixedPointFrom(LoadText("SavePointHeroTerrain", "0"));
  listCodeTerrain = SaveLoadData::LoadData("SaveCodeRunTerrain", true);

  gameGuide = LoadText("SaveGameGuide", "YES");

  CheckDayChange();

  dataMissionsUse = SaveLoadData::LoadData("SaveDataMissions", true);
  dataChallengeUse = SaveLoadData::LoadData("SaveDataChallenge", true);
  dataMissionsOld = SaveLoadData::LoadData("SaveDataMissionsOld", true);
  dataChallengeOld = SaveLoadData::LoadData("SaveDataChallengeOld", true);

  namePlayOnline = LoadOnlineName("NetworkNamePlay", "Play");
  nameRoomOnline = LoadOnlineName("NetworkNameRoom", "Room");

  std::vector<std::string> bonus = SplitList(LoadText("SaveBonusWinFirst", "0;0;0"));
  bonusFirst = std::clamp(WholeAt(bonus, 0), 0, 1);
  bonusWin = std::clamp(WholeAt(bonus, 1), 0, 3);
  totalWin = std::clamp(WholeAt(bonus, 2), 0, 100);
}

// ---- swipe sensitivity ------------------------------------------------------------------

void Modules::UpdateValueSensitivity() {
  GameObject* camera = world ? world->Find("MainCamera") : nullptr;
  if (!camera) {
    Log().debug("UpdateValueSensitivity: no MainCamera");
    return;
  }
  // The main page registers itself as the camera's swipe reader (it sits above this module).
  if (auto* reader = camera->GetComponent<SwipeThresholds>()) {
    reader->SetSwipeOffset(SwipeDistanceOffset(valueSensitivity));
    return;
  }
  Log().debug("UpdateValueSensitivity: MainCamera carries no swipe thresholds");
}

// ---- named access -----------------------------------------------------------------------

namespace {

struct SaveOperation {
  const char* name;
  void (*run)();
};

const std::vector<SaveOperation>& NoArgumentOperations() {
  static const std::vector<SaveOperation> ops = {
      {"SaveScore", &Modules::SaveScore},
      {"SaveCoin", &Modules::SaveCoin},
      {"SaveKey", &Modules::SaveKey},
      {"SaveSkis", &Modules::SaveSkis},
      {"SaveHeadStart", &Modules::SaveHeadStart},
      {"SaveScoreBooster", &Modules::SaveScoreBooster},
      {"SaveBodyHero", &Modules::SaveBodyHero},
      {"SaveSkisHero", &Modules::SaveSkisHero},
      {"SaveLevelRocket", &Modules::SaveLevelRocket},
      {"SaveLevelPower", &Modules::SaveLevelPower},
      {"SaveLevelMagnet", &Modules::SaveLevelMagnet},
      {"SaveLevelXPoint", &Modules::SaveLevelXPoint},
      {"SaveLevelCable", &Modules::SaveLevelCable},
      {"SaveLevelSkis", &Modules::SaveLevelSkis},
      {"SaveListHeroUnlock", &Modules::SaveListHeroUnlock},
      {"SaveListSkisUnlock", &Modules::SaveListSkisUnlock},
      {"SaveBonusFacebook", &Modules::SaveBonusFacebook},
      {"SaveSettingValue", &Modules::SaveSettingValue},
      {"SaveCheckLanguage", &Modules::SaveCheckLanguage},
      {"SaveRateGame", &Modules::SaveRateGame},
      {"SaveCheckInviteFB", &Modules::SaveCheckInviteFB},
      {"SaveGameGuide", &Modules::SaveGameGuide},
      {"SaveDataMissions", &Modules::SaveDataMissions},
      {"SaveDataChallenge", &Modules::SaveDataChallenge},
      {"SaveDataMissionsOld", &Modules::SaveDataMissionsOld},
      {"SaveDataChallengeOld", &Modules::SaveDataChallengeOld},
      {"SaveIndexTypeTerrain", &Modules::SaveIndexTypeTerrain},
      {"SaveIndexRunTerrain", &Modules::SaveIndexRunTerrain},
      {"SavePointRunTerrain", &Modules::SavePointRunTerrain},
      {"SavePointHeroTerrain", &Modules::SavePointHeroTerrain},
      {"SaveCodeRunTerrain", &Modules::SaveCodeRunTerrain},
      {"SaveNetworkNamePlay", &Modules::SaveNetworkNamePlay},
      {"SaveNetworkNameRoom", &Modules::SaveNetworkNameRoom},
      {"SaveBonusWinFirst", &Modules::SaveBonusWinFirst},
      {"LoadDataSave", &Modules::LoadDataSave},
      {"UpdateValueSensitivity", &Modules::UpdateValueSensitivity},
  };
  return ops;
}

constexpr const char* kSaveNewDateTime = "SaveNewDateTime";

Json AsArgs(const Json& args) {
  if (args.is_null()) return Json::array();
  if (args.is_array()) return args;
  return Json::array({args});
}

}  // namespace

bool Modules::IsSaveOperation(std::string_view name) {
  if (name == kSaveNewDateTime) return true;
  for (const SaveOperation& op : NoArgumentOperations())
    if (name == op.name) return true;
  return false;
}

bool Modules::CallSaveByName(std::string_view name, const Json& args, std::string* error) {
  Json a = AsArgs(args);
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (name == kSaveNewDateTime) {
    if (a.size() != 1 || !a[0].is_string())
      return fail("SaveNewDateTime takes one text, the key prefix");
    SaveNewDateTime(a[0].get<std::string>());
    return true;
  }
  for (const SaveOperation& op : NoArgumentOperations()) {
    if (name != op.name) continue;
    if (!a.empty())
      return fail(std::string(op.name) + " takes 0 argument(s), got " + std::to_string(a.size()));
    op.run();
    return true;
  }
  return fail("unknown operation " + std::string(name));
}

std::vector<std::string> Modules::SaveOperationNames() {
  std::vector<std::string> out;
  for (const SaveOperation& op : NoArgumentOperations()) out.emplace_back(op.name);
  out.emplace_back(kSaveNewDateTime);
  return out;
}

}  // namespace tz
