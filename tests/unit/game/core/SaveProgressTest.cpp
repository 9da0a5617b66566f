// Saved progress through the way the game uses it: the start-up object in a headless world,
// the preference file on disk, restarts on the same data folder, and the real client.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/PreferencesFormat.h"
#include "game/core/LoadDataGame.h"
#include "game/core/Modules.h"
#include "game/core/SaveLoadData.h"
#include "game/core/SwipeThresholds.h"
#include "game/i18n/AllLanguages.h"
#include "support/HeadlessRun.h"
#include "unit/engine/platform/TempDir.h"

namespace tz {

// Stands in for the main page: the component on the main camera with the swipe thresholds.
class SwipeThresholdsPage : public Component, public SwipeThresholds {
  TZ_COMPONENT(SwipeThresholdsPage)
 public:
  // The base distances differ between the axes, 50 for X and 70 for Y, while both live distances
  // start at 50. A test can therefore tell from Y alone whether the offset was added to the base
  // or to the live value.
  float minSwipeDistX = 50, minSwipeDistY = 50;
  float originSwipeDistX = 50, originSwipeDistY = 70;
  // The live distances are worked out from the bases, so repeated calls replace each other instead
  // of adding up: an offset of -2 gives 48 and 68, whatever was set before.
  void SetSwipeOffset(float offset) override {
    minSwipeDistX = originSwipeDistX + offset;
    minSwipeDistY = originSwipeDistY + offset;
  }
};

TZ_REFLECT(SwipeThresholdsPage) {}

namespace {

using game::SaveLoadData;

// The parts run year, month, day, hour, minute, second. The fixture's clock begins at this moment,
// so expected texts such as "5;3;2026" and the reward timer parts come from it.
constexpr LocalDateTime kMarch5{2026, 3, 5, 10, 0, 0};

// Sets the system language for the test and puts the environment back afterwards.
class LanguageEnv {
 public:
  // An unset variable is kept as nullopt and not as an empty text, because the destructor has to
  // tell the two apart. The text is copied, since the pointer from getenv may stop being valid
  // once the environment is changed.
  LanguageEnv() {
    for (const char* name : kNames) {
      const char* v = std::getenv(name);
      saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
    }
  }
  // saved_ runs parallel to kNames, so the index pairs each name with its old value. A variable
  // that did not exist before is removed again, not set to an empty text.
  ~LanguageEnv() {
    for (size_t i = 0; i < std::size(kNames); ++i) {
      if (saved_[i])
        ::setenv(kNames[i], saved_[i]->c_str(), 1);
      else
        ::unsetenv(kNames[i]);
    }
  }
  // All four names are cleared before LANG is set, because the other three take precedence over
  // LANG in the usual lookup order. One inherited from the shell running the tests would otherwise
  // decide the language.
  void Set(const char* locale) {
    for (const char* name : kNames) ::unsetenv(name);
    ::setenv("LANG", locale, 1);
  }

 private:
  static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::optional<std::string>> saved_;
};

// One install: a data folder on disk, a clock the test moves, and process starts on it.
class SaveProgress : public ::testing::Test {
 protected:
  // The clock's address is taken before ownership moves to SetLocalClock, so clock_ is a plain
  // observer through which a test moves the time. It may be used only until TearDown drops the
  // clock.
  void SetUp() override {
    auto c = std::make_unique<FixedClock>(kMarch5);
    clock_ = c.get();
    SetLocalClock(std::move(c));
    // An English device is the base case: language index 0, with detection left on. A test that
    // needs another language calls env_.Set before Start, because the language is detected during
    // the start.
    env_.Set("en_US.UTF-8");
  }
  // The store and the world go first, while the clock and the registry are still in place; only
  // then are those two put back for the next test.
  void TearDown() override {
    Stop();
    SetLocalClock(nullptr);
    Modules::ResetStatics();
  }

  // A new install: an empty data folder.
  void FreshInstall() {
    // The running client is stopped before its folder is replaced, so no open store outlives the
    // folder it writes to. The clock is not touched: a test that has moved it must set it back
    // itself.
    Stop();
    dir_ = std::make_unique<test::TempDir>();
  }

  // A process start: fresh registry, the store opened, the start-up object created.
  void Start() {
    // The order matters. The old client is closed so that the folder can be opened again, the
    // registry is cleared so that values can only come from the store, and the store is open and
    // handed over before CreateStartup reads it. The tests look at Modules right after this call
    // without stepping the world, so loading has to be finished when it returns.
    Stop();
    Modules::ResetStatics();
    world_ = std::make_unique<World>(1);
    Modules::world = world_.get();
    prefs_ = std::make_unique<Preferences>();
    // Open returns an error text, empty on success. A failed ASSERT leaves only this function, not
    // the test that called it.
    ASSERT_EQ(prefs_->Open(dir_->path()), "");
    SaveLoadData::SetPreferences(prefs_.get());
    LoadDataGame::CreateStartup(*world_);
  }
  // Each shared pointer is cleared before the object behind it is destroyed, so neither
  // SaveLoadData nor Modules is left pointing at freed memory. With nothing running this does no
  // harm, which lets Start, FreshInstall, EditStore and TearDown call it freely.
  void Stop() {
    SaveLoadData::SetPreferences(nullptr);
    if (prefs_) prefs_->Close();
    prefs_.reset();
    Modules::world = nullptr;
    world_.reset();
  }
  // Does the same as Start; the name marks the places where the data folder already holds an
  // earlier run's values.
  void Restart() { Start(); }

  // What the preference file on disk holds (so every check also shows the flush happened).
  PreferenceMap OnDisk() const {
    if (prefs_) prefs_->WaitForBackgroundSave();  // the game's flushes run on the store's writer
    PreferenceParseResult r =
        ParsePreferences(test::ReadFile(dir_->path() / Preferences::kFileName));
    // This is an EXPECT because ASSERT cannot be used in a function that returns a value. After a
    // parse error the caller still gets whatever values the result holds.
    EXPECT_TRUE(r.ok) << r.error;
    return r.values;
  }
  // Gives nullopt both for a missing key and for a key stored as another type. Plain integers such
  // as SaveTotalUseGame therefore have to be read with DiskInt.
  std::optional<std::string> DiskText(const std::string& key) const {
    PreferenceMap m = OnDisk();
    auto it = m.find(key);
    if (it == m.end() || !std::holds_alternative<std::string>(it->second)) return std::nullopt;
    return std::get<std::string>(it->second);
  }
  std::optional<int32_t> DiskInt(const std::string& key) const {
    PreferenceMap m = OnDisk();
    auto it = m.find(key);
    if (it == m.end() || !std::holds_alternative<int32_t>(it->second)) return std::nullopt;
    return std::get<int32_t>(it->second);
  }
  // A scrambled key on disk: its readable copy, checked against the scrambled copy.
  std::optional<std::string> Scrambled(const std::string& key) const {
    // The scrambled copy lies under the same key with "mh" added, for example SaveCoin and
    // SaveCoinmh. If either half is missing the result is nullopt, so comparing with an expected
    // text also proves that both were written.
    auto readable = DiskText(key);
    auto copy = DiskText(key + "mh");
    if (!readable || !copy) return std::nullopt;
    // The copy is unscrambled with the key of the current start, so a copy still made with an
    // older key fails here. The readable text is returned even then, and the caller's own
    // comparison still runs.
    EXPECT_EQ(SaveLoadData::GiaiMaVigenere(*copy, SaveLoadData::khoaBiMat), *readable) << key;
    return readable;
  }
  // Changes the stored file while no client holds it.
  void EditStore(const std::function<void(Preferences&)>& edit) {
    // The fixture's client must let go of the folder first, since a second Preferences on a held
    // folder is refused. The client stays stopped afterwards, so a test calls Start before it
    // looks at Modules again.
    Stop();
    Preferences p;
    ASSERT_EQ(p.Open(dir_->path()), "");
    edit(p);
    // The edit goes straight to the store and bypasses SaveLoadData, so no scrambled copy is
    // written unless the edit writes one itself.
    ASSERT_TRUE(p.Save());
  }

  // The folder is made together with the fixture, so a test that needs one install can call Start
  // at once. It is declared ahead of the store and so is destroyed after it.
  std::unique_ptr<test::TempDir> dir_ = std::make_unique<test::TempDir>();
  FixedClock* clock_ = nullptr;
  LanguageEnv env_;
  std::unique_ptr<World> world_;
  std::unique_ptr<Preferences> prefs_;
};

TEST_F(SaveProgress, FirstStartOnAFreshDeviceTakesTheDefaultsAndRecordsTheStart) {
  Start();
  EXPECT_EQ(Modules::totalCoin, 0);
  EXPECT_EQ(Modules::totalKey, 0);
  EXPECT_EQ(Modules::totalSkis, 5);
  EXPECT_EQ(Modules::totalHeadStart, 3);
  EXPECT_EQ(Modules::totalScoreBooster, 0);
  EXPECT_EQ(Modules::totalScore, 100.0f);
  EXPECT_EQ(Modules::codeHeroUse, "001");
  EXPECT_EQ(Modules::codeSkisUse, "001");
  EXPECT_EQ(Modules::listHeroUnlock, std::vector<std::string>{"001"});
  EXPECT_EQ(Modules::listSkisUnlock, std::vector<std::string>{"001"});
  for (int level :
       {Modules::levelUpgradeRocket, Modules::levelUpgradePower, Modules::levelUpgradeMagnet,
        Modules::levelUpgradeXPoint, Modules::levelUpgradeCable, Modules::levelUpgradeSkis})
    EXPECT_EQ(level, 0);
  EXPECT_EQ(Modules::bonusFacebook, "No");
  EXPECT_EQ(Modules::volumeBackground, 1);
  EXPECT_EQ(Modules::volumeAction, 1);
  EXPECT_EQ(Modules::reducedEffect, 0);
  EXPECT_EQ(Modules::valueSensitivity, 60);
  EXPECT_EQ(Modules::countryEnemy, 1);
  EXPECT_EQ(Modules::curvedWorld, 1);
  EXPECT_EQ(Modules::clickRate, 0);
  EXPECT_EQ(Modules::coinMaxInvite, 5000);
  EXPECT_EQ(Modules::gameGuide, "YES");
  EXPECT_EQ(Modules::bonusFirst, 0);
  EXPECT_EQ(Modules::bonusWin, 0);
  EXPECT_EQ(Modules::totalWin, 0);
  EXPECT_EQ(Modules::indexTypeTerrain, 0);
  EXPECT_EQ(Modules::pointHeroTerrain, 0.0f);
  EXPECT_EQ(Modules::listCodeTerrain, "");
  EXPECT_EQ(Modules::dataMissionsUse, "");
  EXPECT_EQ(Modules::fbName, "No name");
  // The number in the generated name varies, so only its form is checked. regex_match has to cover
  // the whole text: "Play7" and "Play123" pass, "Play1234" does not.
  EXPECT_TRUE(std::regex_match(Modules::namePlayOnline, std::regex("Play[0-9]{1,3}")));
  EXPECT_TRUE(std::regex_match(Modules::nameRoomOnline, std::regex("Room[0-9]{1,3}")));
  // With no earlier day stored, the first start counts as a new day for both missions and
  // challenges.
  EXPECT_TRUE(Modules::newMissions);
  EXPECT_TRUE(Modules::newChallenge);
  EXPECT_EQ(Modules::totalUseGame, 1);

  // The scrambler key is the start of this install's identifier.
  std::string id = test::ReadFile(dir_->path() / kDeviceIdFileName);
  EXPECT_EQ(SaveLoadData::khoaBiMat, id.substr(0, 5));

  // The first-start writes, on disk.
  EXPECT_EQ(DiskInt("SaveTotalUseGame"), 1);
  EXPECT_EQ(DiskInt("SaveVersionCode"), 2);
  // The day is stored as day;month;year without leading zeros, as text with a scrambled copy,
  // unlike the plain integers around it.
  EXPECT_EQ(Scrambled("SaveOldDay"), "5;3;2026");
  EXPECT_EQ(Scrambled("SaveCheckInviteFB"), "5000");
  // Both reward timers begin at the first start. Each keeps its moment as six separate integers
  // whose keys are the prefix plus the name of the part.
  for (const char* prefix : {"GetSkis", "GetKey"}) {
    std::string p = prefix;
    EXPECT_EQ(DiskInt(p + "Year"), 2026);
    EXPECT_EQ(DiskInt(p + "Month"), 3);
    EXPECT_EQ(DiskInt(p + "Day"), 5);
    EXPECT_EQ(DiskInt(p + "Hour"), 10);
    EXPECT_EQ(DiskInt(p + "Minute"), 0);
    EXPECT_EQ(DiskInt(p + "Second"), 0);
  }
  // Values only read are not written; the generated online names wait for their save.
  for (const char* key : {"SaveCoin", "SaveSetLanguage", "SaveCheckLanguage", "NetworkNamePlay",
                          "NetworkNameRoom", "SaveGameGuide"})
    EXPECT_FALSE(DiskText(key)) << key;

  // A second start the same day: counted, no new day, the reward timers keep their start.
  clock_->Advance(3600);
  Restart();
  EXPECT_EQ(Modules::totalUseGame, 2);
  EXPECT_FALSE(Modules::newMissions);
  EXPECT_FALSE(Modules::newChallenge);
  // The clock stood at 11:00 for the second start, so an hour of 10 shows that the timer was not
  // started again.
  EXPECT_EQ(DiskInt("GetSkisHour"), 10);
  EXPECT_EQ(Modules::LoadOldDateTime("GetKey"), kMarch5);
}

// The count goes up by one per start and is held at 1000, and a stored value beyond that is
// brought down to it. The last case is the largest int32_t, where simply adding one would
// overflow.
TEST_F(SaveProgress, StartCountStopsAtOneThousand) {
  struct Case {
    int32_t stored;
    int32_t after;
  } cases[] = {{10, 11}, {999, 1000}, {1000, 1000}, {5000, 1000}, {2147483647, 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Each case needs its own folder: reward timer keys left by an earlier case would spoil the
    // check that none are written here.
    FreshInstall();
    // The count is stored before the client has ever run on this folder. Finding one is what makes
    // the start count as a later one.
    EditStore([&](Preferences& p) { p.SetInt("SaveTotalUseGame", c.stored); });
    Start();
    EXPECT_EQ(Modules::totalUseGame, c.after);
    EXPECT_EQ(DiskInt("SaveTotalUseGame"), c.after);
    // Not a first start: the reward timers were not started.
    EXPECT_FALSE(DiskInt("GetSkisYear"));
  }
}

TEST_F(SaveProgress, SystemLanguageDecidesTheFirstLanguage) {
  struct Case {
    const char* locale;
    int index;
    bool detected;
    const char* noName;
  } cases[] = {
      {"vi_VN.UTF-8", 10, true, "Không tên"},
      {"ja_JP.UTF-8", 7, true, "名前なし"},
      {"zh_TW.UTF-8", 9, true, "无名"},
      {"pt_BR", 5, true, "Sem nome"},
      {"en_GB.UTF-8", 0, false, "No name"},  // "US" is no language code
      {"cs_CZ.UTF-8", 0, false, "No name"},  // Czech maps to "HK"
      {"C", 0, false, "No name"},            // not recognised: "Null"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    // A language saved by the previous case would take the place of detection, so each locale gets
    // an empty folder.
    FreshInstall();
    env_.Set(c.locale);
    Start();
    EXPECT_EQ(Modules::indexLanguage, c.index);
    EXPECT_EQ(Modules::fbName, c.noName);
    // A recognised language is a one-time choice: the flag drops to 0 and is stored together with
    // the language. Otherwise the flag stays 1 and neither key is written.
    if (c.detected) {
      EXPECT_EQ(Modules::autoCheckLang, 0);
      EXPECT_EQ(Scrambled("SaveCheckLanguage"), "0");
      // The language is stored as its short code from the list, not as its index. The index is
      // found again from the code at the next start.
      EXPECT_EQ(Scrambled("SaveSetLanguage"), AllLanguages::listLangShort[c.index]);
      // The settings just read are saved with it.
      EXPECT_EQ(Scrambled("SaveSensitivity"), "60");
      EXPECT_EQ(Scrambled("SaveSkyEffect"), "0");
    } else {
      EXPECT_EQ(Modules::autoCheckLang, 1);
      EXPECT_FALSE(DiskText("SaveCheckLanguage"));
      EXPECT_FALSE(DiskText("SaveSetLanguage"));
    }
  }
}

TEST_F(SaveProgress, DetectedLanguageStaysOnLaterStarts) {
  env_.Set("vi_VN.UTF-8");
  Start();
  ASSERT_EQ(Modules::indexLanguage, 10);
  // German is in the list too, at index 3, so a second detection would show as a changed index.
  // The stored choice has to win over the new system language.
  env_.Set("de_DE.UTF-8");
  Restart();
  EXPECT_EQ(Modules::indexLanguage, 10);
  EXPECT_EQ(Modules::autoCheckLang, 0);
}

// A number from 0 to 100, both ends included, is taken as it is; anything else becomes 60, not the
// nearest limit. "4x" is rejected as a whole and not read as 4.
TEST_F(SaveProgress, ADamagedSensitivityFallsBackToTheDefault) {
  struct Case {
    const char* stored;
    int value;
  } cases[] = {{"75", 75}, {"0", 0},    {"100", 100}, {"101", 60}, {"9999", 60},
               {"-5", 60}, {"abc", 60}, {"", 60},     {"4x", 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Start();
    // The text is written through the game's own save call, which needs a running client, hence
    // the Start before it. That 75 comes back as 75 shows the call's output is accepted at load,
    // so the bad cases are refused for their content.
    SaveLoadData::SaveData("SaveSensitivity", c.stored, true);
    Restart();
    EXPECT_EQ(Modules::valueSensitivity, c.value);
  }
}

// The code is looked up in the language list: "FR" is entry 2 and "VN" entry 10. A code the list
// lacks, or an empty one, ends at index 0, which is English.
TEST_F(SaveProgress, StoredLanguageCodeChoosesTheLanguage) {
  struct Case {
    const char* stored;
    int index;
  } cases[] = {{"FR", 2}, {"VN", 10}, {"XX", 0}, {"en", 0}, {"", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Start();
    SaveLoadData::SaveData("SaveSetLanguage", c.stored, true);
    Restart();
    EXPECT_EQ(Modules::indexLanguage, c.index);
    EXPECT_EQ(Modules::autoCheckLang, 1);  // an English device keeps detection on
  }
}

// Each row sets a value and saves it, names the key and the text expected on disk, and checks the
// value after a restart. The rows run in three passes with a single restart between saving and
// loading, so they share one store and must not contradict each other.
TEST_F(SaveProgress, EverySaveWritesItsFormAndTheNextStartReadsItBack) {
  Start();
  struct Case {
    std::function<void()> setAndSave;
    const char* key;
    const char* stored;
    std::function<void()> checkLoaded;
  } cases[] = {
      {[] { Modules::totalScore = 12345.5f, Modules::SaveScore(); }, "SaveScore", "12346",
       [] { EXPECT_EQ(Modules::totalScore, 12346.0f); }},
      {[] { Modules::totalCoin = 123456, Modules::SaveCoin(); }, "SaveCoin", "123456",
       [] { EXPECT_EQ(Modules::totalCoin, 123456); }},
      {[] { Modules::totalKey = 7, Modules::SaveKey(); }, "SaveKey", "7",
       [] { EXPECT_EQ(Modules::totalKey, 7); }},
      {[] { Modules::totalSkis = 0, Modules::SaveSkis(); }, "SaveSkis", "0",
       [] { EXPECT_EQ(Modules::totalSkis, 0); }},
      {[] { Modules::totalHeadStart = 10, Modules::SaveHeadStart(); }, "SaveHeadStart", "10",
       [] { EXPECT_EQ(Modules::totalHeadStart, 10); }},
      {[] { Modules::totalScoreBooster = 4, Modules::SaveScoreBooster(); }, "SaveScoreBooster", "4",
       [] { EXPECT_EQ(Modules::totalScoreBooster, 4); }},
      {[] {
         // The entry in use loads only while it is unlocked (a locked one reads as "001").
         Modules::listHeroUnlock = {"001", "003"}, Modules::SaveListHeroUnlock();
         Modules::codeHeroUse = "003", Modules::SaveBodyHero();
       },
       "SaveBodyHero", "003", [] { EXPECT_EQ(Modules::codeHeroUse, "003"); }},
      {[] {
         // The board in use needs its own entry in the unlocked list in order to load. The later
         // row that saves "001;;002" still contains "002", so this row's check holds after all the
         // saves.
         Modules::listSkisUnlock = {"001", "002"}, Modules::SaveListSkisUnlock();
         Modules::codeSkisUse = "002", Modules::SaveSkisHero();
       },
       "SaveSkisHero", "002", [] { EXPECT_EQ(Modules::codeSkisUse, "002"); }},
      {[] { Modules::levelUpgradeRocket = 1, Modules::SaveLevelRocket(); }, "SaveLevelRocket", "1",
       [] { EXPECT_EQ(Modules::levelUpgradeRocket, 1); }},
      {[] { Modules::levelUpgradePower = 2, Modules::SaveLevelPower(); }, "SaveLevelPower", "2",
       [] { EXPECT_EQ(Modules::levelUpgradePower, 2); }},
      {[] { Modules::levelUpgradeMagnet = 3, Modules::SaveLevelMagnet(); }, "SaveLevelMagnet", "3",
       [] { EXPECT_EQ(Modules::levelUpgradeMagnet, 3); }},
      {[] { Modules::levelUpgradeXPoint = 4, Modules::SaveLevelXPoint(); }, "SaveLevelXPoint", "4",
       [] { EXPECT_EQ(Modules::levelUpgradeXPoint, 4); }},
      {[] { Modules::levelUpgradeCable = 5, Modules::SaveLevelCable(); }, "SaveLevelCable", "5",
       [] { EXPECT_EQ(Modules::levelUpgradeCable, 5); }},
      {[] { Modules::levelUpgradeSkis = 10, Modules::SaveLevelSkis(); }, "SaveLevelSkis", "10",
       [] { EXPECT_EQ(Modules::levelUpgradeSkis, 10); }},
      {[] {
         Modules::listHeroUnlock = {"001", "003"}, Modules::SaveListHeroUnlock();
       },
       "SaveHeroUnlock", "001;003",
       [] {
         EXPECT_EQ(Modules::listHeroUnlock, (std::vector<std::string>{"001", "003"}));
       }},
      {[] {
         // The empty middle entry must survive both joining and splitting: "001;;002" comes back
         // as three entries, not two.
         Modules::listSkisUnlock = {"001", "", "002"}, Modules::SaveListSkisUnlock();
       },
       "SaveSkisUnlock", "001;;002",
       [] {
         EXPECT_EQ(Modules::listSkisUnlock, (std::vector<std::string>{"001", "", "002"}));
       }},
      {[] { Modules::bonusFacebook = "Yes", Modules::SaveBonusFacebook(); }, "SaveBonusFacebook",
       "Yes", [] { EXPECT_EQ(Modules::bonusFacebook, "Yes"); }},
      {[] { Modules::clickRate = 1, Modules::SaveRateGame(); }, "SaveRateGame", "1",
       [] { EXPECT_EQ(Modules::clickRate, 1); }},
      {[] { Modules::coinMaxInvite = 4100, Modules::SaveCheckInviteFB(); }, "SaveCheckInviteFB",
       "4100", [] { EXPECT_EQ(Modules::coinMaxInvite, 4100); }},
      {[] { Modules::gameGuide = "NO", Modules::SaveGameGuide(); }, "SaveGameGuide", "NO",
       [] { EXPECT_EQ(Modules::gameGuide, "NO"); }},
      {[] { Modules::dataMissionsUse = "7;2;3;40;0;500", Modules::SaveDataMissions(); },
       "SaveDataMissions", "7;2;3;40;0;500",
       [] { EXPECT_EQ(Modules::dataMissionsUse, "7;2;3;40;0;500"); }},
      {[] { Modules::dataChallengeUse = "2;1;RUN;1;5,9", Modules::SaveDataChallenge(); },
       "SaveDataChallenge", "2;1;RUN;1;5,9",
       [] { EXPECT_EQ(Modules::dataChallengeUse, "2;1;RUN;1;5,9"); }},
      {[] { Modules::dataMissionsOld = "6", Modules::SaveDataMissionsOld(); },
       "SaveDataMissionsOld", "6", [] { EXPECT_EQ(Modules::dataMissionsOld, "6"); }},
      {[] { Modules::dataChallengeOld = "1", Modules::SaveDataChallengeOld(); },
       "SaveDataChallengeOld", "1", [] { EXPECT_EQ(Modules::dataChallengeOld, "1"); }},
      {[] { Modules::indexTypeTerrain = 2, Modules::SaveIndexTypeTerrain(); },
       "SaveIndexTypeTerrain", "2", [] { EXPECT_EQ(Modules::indexTypeTerrain, 2); }},
      {[] { Modules::indexRunTerrain = 14, Modules::SaveIndexRunTerrain(); }, "SaveIndexRunTerrain",
       "14", [] { EXPECT_EQ(Modules::indexRunTerrain, 14); }},
      {[] { Modules::pointRunTerrain = -0.0625f, Modules::SavePointRunTerrain(); },
       "SavePointRunTerrain", "-62", [] { EXPECT_EQ(Modules::pointRunTerrain, -0.062f); }},
      {[] { Modules::pointHeroTerrain = 0.5f, Modules::SavePointHeroTerrain(); },
       "SavePointHeroTerrain", "500", [] { EXPECT_EQ(Modules::pointHeroTerrain, 0.5f); }},
      {[] { Modules::listCodeTerrain = "A01;B07;C03", Modules::SaveCodeRunTerrain(); },
       "SaveCodeRunTerrain", "A01;B07;C03",
       [] { EXPECT_EQ(Modules::listCodeTerrain, "A01;B07;C03"); }},
      {[] { Modules::namePlayOnline = "Speedy", Modules::SaveNetworkNamePlay(); },
       "NetworkNamePlay", "Speedy", [] { EXPECT_EQ(Modules::namePlayOnline, "Speedy"); }},
      {[] { Modules::nameRoomOnline = "Room7", Modules::SaveNetworkNameRoom(); }, "NetworkNameRoom",
       "Room7", [] { EXPECT_EQ(Modules::nameRoomOnline, "Room7"); }},
      {[] {
         // These three numbers share one key, in the order first, win, total, so a single save
         // writes them all.
         Modules::bonusFirst = 1, Modules::bonusWin = 2, Modules::totalWin = 30;
         Modules::SaveBonusWinFirst();
       },
       "SaveBonusWinFirst", "1;2;30",
       [] {
         EXPECT_EQ(Modules::bonusFirst, 1);
         EXPECT_EQ(Modules::bonusWin, 2);
         EXPECT_EQ(Modules::totalWin, 30);
       }},
  };
  // All saves finish before any check, so when two rows write the same key the later one counts.
  // Both rows that write the hero list therefore use the same entries.
  for (const Case& c : cases) c.setAndSave();
  for (const Case& c : cases) EXPECT_EQ(Scrambled(c.key), c.stored) << c.key;
  // The restart clears the registry, so the checks below can only pass with values that came back
  // from disk.
  Restart();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    c.checkLoaded();
  }
}

TEST_F(SaveProgress, NumberFormsRoundHalfToEven) {
  // Positions are stored as whole thousandths, with ties going to the even number. -0.0625 is
  // -62.5 thousandths, which becomes -62 and loads as -0.062; 0.0625 becomes 62 in the same way.
  // Negative zero is written as "0", without a sign.
  struct FixedPoint {
    float value;
    const char* stored;
    float back;
  } fixed[] = {
      {-0.0625f, "-62", -0.062f}, {0.5f, "500", 0.5f}, {0.0625f, "62", 0.062f},
      {-2.5f, "-2500", -2.5f},    {-0.0f, "0", 0.0f},  {1234.4f, "1234400", 1234.4f},
  };
  for (const FixedPoint& c : fixed) {
    SCOPED_TRACE(c.value);
    Start();
    Modules::pointRunTerrain = c.value;
    Modules::SavePointRunTerrain();
    EXPECT_EQ(Scrambled("SavePointRunTerrain"), c.stored);
    Restart();
    EXPECT_EQ(Modules::pointRunTerrain, c.back);
  }
  // The best score is stored as a whole number under the same tie rule: 2.5 goes down to 2 and 3.5
  // up to 4, while 99.49 is no tie and becomes 99.
  struct BestScore {
    float value;
    const char* stored;
  } best[] = {{2.5f, "2"},         {3.5f, "4"},    {12344.5f, "12344"},
              {12345.5f, "12346"}, {99.49f, "99"}, {100.0f, "100"}};
  for (const BestScore& c : best) {
    SCOPED_TRACE(c.value);
    Start();
    Modules::totalScore = c.value;
    Modules::SaveScore();
    EXPECT_EQ(Scrambled("SaveScore"), c.stored);
    Restart();
    EXPECT_EQ(Modules::totalScore, std::stof(c.stored));  // the fraction is gone
  }
}

TEST_F(SaveProgress, SettingsAreSavedTogether) {
  Start();
  // Each value set here differs from its default, so the checks after the restart cannot pass on
  // defaults alone.
  Modules::indexLanguage = 3;
  Modules::volumeBackground = 0;
  Modules::volumeAction = 0;
  Modules::reducedEffect = 2;
  Modules::valueSensitivity = 85;
  Modules::countryEnemy = 0;
  Modules::curvedWorld = 0;
  Modules::SaveSettingValue();
  EXPECT_EQ(Scrambled("SaveSetLanguage"), "DE");
  // This key is written along with the others and holds 0 while reducedEffect is 2, so the two are
  // separate settings.
  EXPECT_EQ(Scrambled("SaveSkyEffect"), "0");
  Restart();
  EXPECT_EQ(Modules::indexLanguage, 3);
  EXPECT_EQ(Modules::volumeBackground, 0);
  EXPECT_EQ(Modules::volumeAction, 0);
  EXPECT_EQ(Modules::reducedEffect, 2);
  EXPECT_EQ(Modules::valueSensitivity, 85);
  EXPECT_EQ(Modules::countryEnemy, 0);
  EXPECT_EQ(Modules::curvedWorld, 0);

  // An index that names no language leaves the stored language alone; the rest is saved.
  Modules::indexLanguage = 42;
  // Changing the sensitivity from 85 to 10 in the same save shows that the unusable language index
  // skips only the language and does not stop the whole save.
  Modules::valueSensitivity = 10;
  Modules::SaveSettingValue();
  EXPECT_EQ(Scrambled("SaveSetLanguage"), "DE");
  EXPECT_EQ(Scrambled("SaveSensitivity"), "10");
}

TEST_F(SaveProgress, TamperedOrUnscramblableValuesReadAsDefaults) {
  Start();
  Modules::totalCoin = 900;
  Modules::SaveCoin();
  Modules::namePlayOnline = "Two words";  // a space is outside the scrambler's table
  Modules::SaveNetworkNamePlay();
  Modules::listCodeTerrain = "A 1;B2";
  Modules::SaveCodeRunTerrain();
  // Only the readable text changes; the scrambled copy still says 900. The mismatch makes the load
  // drop both and take the default of 0 coins.
  EditStore([](Preferences& p) { p.SetString("SaveCoin", "9000"); });
  Start();
  EXPECT_EQ(Modules::totalCoin, 0);
  EXPECT_TRUE(std::regex_match(Modules::namePlayOnline, std::regex("Play[0-9]{1,3}")));
  EXPECT_EQ(Modules::listCodeTerrain, "");
  // The stored copies are left as they are until the game writes the key again.
  EXPECT_EQ(DiskText("SaveCoin"), "9000");
  // Reading a value as its default does not write that default back, so the refused text is still
  // on disk after the start.
  EXPECT_EQ(DiskText("NetworkNamePlay"), "Two words");
}

TEST_F(SaveProgress, ValuesSavedWhileTheInstallIdCannotBeStoredSurviveItsLaterCreation) {
  // The identifier's temporary file is a folder: the first start cannot store the identifier
  // (as on a full disk) and scrambles with the initial key.
  const std::filesystem::path blocker = dir_->path() / (std::string(kDeviceIdFileName) + ".tmp");
  ASSERT_TRUE(std::filesystem::create_directory(blocker));
  Start();
  // Confirms that the blocked folder really kept the identifier from being stored; without that,
  // the rest of the test would show nothing about the initial key.
  ASSERT_FALSE(std::filesystem::exists(dir_->path() / kDeviceIdFileName));
  Modules::totalCoin = 4321;
  Modules::SaveCoin();
  // The hero in use loads only if it is in the unlocked list, so both keys have to survive the
  // change of scrambler key for the check on codeHeroUse to hold.
  Modules::listHeroUnlock = {"001", "003"};
  Modules::SaveListHeroUnlock();
  Modules::codeHeroUse = "003";
  Modules::SaveBodyHero();
  Stop();
  std::filesystem::remove(blocker);
  // The next start stores a new identifier and scrambles with its key from now on.
  Start();
  ASSERT_TRUE(std::filesystem::exists(dir_->path() / kDeviceIdFileName));
  EXPECT_NE(SaveLoadData::khoaBiMat, SaveLoadData::InitialKey());
  // The copies on disk were made with the initial key while the current key is now a different
  // one. The load must therefore accept a copy that matches under the initial key as well.
  EXPECT_EQ(Modules::totalCoin, 4321);
  EXPECT_EQ(Modules::codeHeroUse, "003");
  EXPECT_EQ(Scrambled("SaveCoin"), "4321");  // the copy moved to the install's key
  // One more start proves that the moved copies can be read with the install's key and not only
  // during the change-over.
  Restart();
  EXPECT_EQ(Modules::totalCoin, 4321);
  // A value changed by hand still reads as its default, under either key.
  EditStore([](Preferences& p) { p.SetString("SaveBodyHero", "002"); });
  Start();
  EXPECT_EQ(Modules::codeHeroUse, "001");
}

TEST_F(SaveProgress, StoredNumbersAreKeptToTheirRangesAtLoad) {
  Start();
  // Values a damaged or hand-edited store may hold, each with a matching scrambled copy.
  const std::pair<const char*, const char*> stored[] = {
      {"SaveLevelMagnet", "1000000000"},
      {"SaveLevelSkis", "11"},
      {"SaveSkis", "50000"},
      {"SaveHeadStart", "99"},
      {"SaveScoreBooster", "70"},
      {"SaveCoin", "99999999999"},
      {"SaveSetVolumeBG", "7"},
      {"SaveReducedEffect", "9"},
      {"SaveCheckInviteFB", "999999"},
      {"SaveBonusWinFirst", "5;9;1000"},
      {"SaveCurvedWorld", "2"},
  };
  // The copies are scrambled with the key set by the Start above, so these values pass the copy
  // check. What is tested is then the range limit of each value and not the mismatch rule.
  EditStore([&](Preferences& p) {
    for (auto& [key, value] : stored) {
      p.SetString(key, value);
      p.SetString(std::string(key) + "mh",
                  SaveLoadData::MaHoaVigenere(value, SaveLoadData::khoaBiMat));
    }
  });
  Start();
  EXPECT_EQ(Modules::levelUpgradeMagnet, Modules::maxLevelItem);
  EXPECT_EQ(Modules::levelUpgradeSkis, Modules::maxLevelItem);
  EXPECT_EQ(Modules::totalSkis, Modules::maxHoverboard);
  EXPECT_EQ(Modules::totalHeadStart, Modules::maxHeadstart);
  EXPECT_EQ(Modules::totalScoreBooster, Modules::maxScorebooster);
  // The stored amount, 99999999999, is too large for 32 bits. The test fixes no exact result, only
  // that the coins do not turn negative.
  EXPECT_GE(Modules::totalCoin, 0);
  EXPECT_EQ(Modules::volumeBackground, 1);
  EXPECT_EQ(Modules::reducedEffect, 2);
  EXPECT_EQ(Modules::coinMaxInvite, 5000);
  // Each part of "5;9;1000" has its own upper limit, which gives 1, 3 and 100.
  EXPECT_EQ(Modules::bonusFirst, 1);
  EXPECT_EQ(Modules::bonusWin, 3);
  EXPECT_EQ(Modules::totalWin, 100);
  EXPECT_EQ(Modules::curvedWorld, 1);
  // The magnet's time from the kept level is a sane, whole number of seconds.
  Vec2 t = Modules::GetTimeItemUse(TypeItems::magnet);
  EXPECT_LT(t.y, 1000.0f);
}

// A day is new when any part of the date differs from the stored one, even if the clock went
// backwards. Comparing only the day number would miss the last two cases, both of which fall on
// the 5th again.
TEST_F(SaveProgress, DayChangeComparesTheWholeDate) {
  struct Case {
    const char* what;
    LocalDateTime next;
    bool newDay;
  } cases[] = {
      {"later the same day", {2026, 3, 5, 23, 59, 59}, false},
      {"the next day", {2026, 3, 6, 0, 0, 1}, true},
      {"clock set back a day", {2026, 3, 4, 10, 0, 0}, true},
      {"same day of another month", {2026, 4, 5, 10, 0, 0}, true},
      {"same day a year later", {2027, 3, 5, 10, 0, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreshInstall();
    // The previous case left the clock on its own date and a fresh install does not reset it, so
    // each case has to begin on 5 March again.
    clock_->Set(kMarch5);
    Start();
    ASSERT_TRUE(Modules::newMissions);
    Modules::coinMaxInvite = 700;  // invitations used up part of today's allowance
    Modules::SaveCheckInviteFB();
    clock_->Set(c.next);
    Restart();
    EXPECT_EQ(Modules::newMissions, c.newDay);
    EXPECT_EQ(Modules::newChallenge, c.newDay);
    // A new day fills the invitation allowance up to 5000, while on the same day the 700 that were
    // left stay.
    EXPECT_EQ(Modules::coinMaxInvite, c.newDay ? 5000 : 700);
    EXPECT_EQ(Scrambled("SaveCheckInviteFB"), c.newDay ? "5000" : "700");
    // The expected text is built in the stored form, without leading zeros: the day after gives
    // "6;3;2026".
    std::string today = c.newDay ? std::to_string(c.next.day) + ";" + std::to_string(c.next.month) +
                                       ";" + std::to_string(c.next.year)
                                 : "5;3;2026";
    EXPECT_EQ(Scrambled("SaveOldDay"), today);
  }
}

TEST_F(SaveProgress, NewDataVersionDropsTheSavedPlaceButTheHeroHeight) {
  Start();
  Modules::indexTypeTerrain = 3;
  Modules::indexRunTerrain = 9;
  Modules::pointRunTerrain = 12.5f;
  Modules::pointHeroTerrain = 4.25f;
  Modules::listCodeTerrain = "A01;A02";
  Modules::SaveIndexTypeTerrain();
  Modules::SaveIndexRunTerrain();
  Modules::SavePointRunTerrain();
  Modules::SavePointHeroTerrain();
  Modules::SaveCodeRunTerrain();
  // Same version: the place survives a restart.
  Restart();
  EXPECT_EQ(Modules::indexRunTerrain, 9);
  EXPECT_EQ(Modules::listCodeTerrain, "A01;A02");

  // An older version number is all that changes here. The start then drops the saved place, raises
  // the number to 2 and keeps the hero height, which the same-version restart above does not do.
  EditStore([](Preferences& p) { p.SetInt("SaveVersionCode", 1); });
  Start();
  EXPECT_EQ(DiskInt("SaveVersionCode"), 2);
  EXPECT_EQ(Modules::indexTypeTerrain, 0);
  EXPECT_EQ(Modules::indexRunTerrain, 0);
  EXPECT_EQ(Modules::pointRunTerrain, 0.0f);
  EXPECT_EQ(Modules::listCodeTerrain, "");
  EXPECT_EQ(Modules::pointHeroTerrain, 4.25f);
  for (const char* key : {"SaveIndexTypeTerrain", "SaveIndexRunTerrain", "SavePointRunTerrain",
                          "SaveCodeRunTerrain"}) {
    // Both halves of each pair have to go, the readable text and its scrambled copy.
    EXPECT_FALSE(DiskText(key)) << key;
    EXPECT_FALSE(DiskText(std::string(key) + "mh")) << key;
  }
  EXPECT_EQ(Scrambled("SavePointHeroTerrain"), "4250");
}

TEST_F(SaveProgress, RewardDateTimesFillMissingPartsFromNow) {
  Start();
  clock_->Set({2026, 7, 20, 18, 45, 30});
  // Stores the current moment of the clock under the given prefix, so the clock has to be set
  // first.
  Modules::SaveNewDateTime("GetKey");
  EXPECT_EQ(Modules::LoadOldDateTime("GetKey"), (LocalDateTime{2026, 7, 20, 18, 45, 30}));
  EXPECT_EQ(Modules::LoadOldDateTime("GetSkis"), kMarch5);  // from the first start
  clock_->Set({2027, 1, 2, 3, 4, 5});
  EXPECT_EQ(Modules::LoadOldDateTime("Nothing"), (LocalDateTime{2027, 1, 2, 3, 4, 5}));
  // The open store is edited directly, without a restart, because LoadOldDateTime reads from this
  // same store at each call.
  prefs_->DeleteKey("GetKeyHour");
  prefs_->DeleteKey("GetKeyYear");
  // Only the deleted parts come from the present: the year becomes 2027 and the hour 3, while
  // month, day, minute and second keep their stored 7, 20, 45 and 30.
  EXPECT_EQ(Modules::LoadOldDateTime("GetKey"), (LocalDateTime{2027, 7, 20, 3, 45, 30}));
  // Parts that make no date (the 31st of February) give now instead of a meaningless wait.
  prefs_->SetInt("GetKeyMonth", 2);
  prefs_->SetInt("GetKeyDay", 31);
  // The date is judged once its parts are put together. When it does not exist the whole moment is
  // replaced by now, including the stored minute and second.
  EXPECT_EQ(Modules::LoadOldDateTime("GetKey"), (LocalDateTime{2027, 1, 2, 3, 4, 5}));
}

TEST_F(SaveProgress, SensitivityMovesTheMainPageSwipeThresholds) {
  Start();
  GameObject* camera = world_->CreateObject("MainCamera");
  auto* page = camera->AddComponent<SwipeThresholdsPage>();
  // The offset is 10 minus a fifth of the sensitivity: 60 gives 10 - 12 = -2, 50 gives 0 and 100
  // gives -10. A higher sensitivity thus asks for a shorter swipe.
  struct Case {
    int sensitivity;
    float k;
  } cases[] = {{60, -2}, {0, 10}, {100, -10}, {50, 0}, {45, 1}, {75, -5}, {65, -3}};
  // The same page takes all the cases in turn, so an offset that added to the one before it would
  // fail from the second case on.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sensitivity);
    Modules::valueSensitivity = c.sensitivity;
    Modules::UpdateValueSensitivity();
    EXPECT_EQ(page->minSwipeDistX, 50 + c.k);
    EXPECT_EQ(page->minSwipeDistY, 70 + c.k);
  }
}

// ---- the real client ------------------------------------------------------------------

TEST(SaveProgressClient, ValuesSavedInOneRunAreLoadedInTheNext) {
  test::TempDir dir;
  // Both runs share this place, so the second one finds the first one's data folder and sees the
  // same clock.
  test::RunPlace place;
  place.dataDir = dir.path().string();
  place.clock = "2026-03-05T10:00:00";
  auto first = test::RunHeadless(place, "flat",
                                 "0.1 set totalCoin 777\n"
                                 "0.1 call SaveCoin\n"
                                 "0.1 set pointRunTerrain -0.0625\n"
                                 "0.1 call SavePointRunTerrain\n"
                                 "0.1 set listHeroUnlock [\"001\",\"003\"]\n"
                                 "0.1 call SaveListHeroUnlock\n"
                                 "0.2 dump saved\n",
                                 0.3);
  // The run lasts 0.3 seconds so that the dump at 0.2 is still reached, after all the calls at
  // 0.1.
  ASSERT_EQ(first.exitCode, 0);
  const nlohmann::json prefs = first.Get("saved", "prefs");
  EXPECT_EQ(prefs["SaveCoin"], "777");
  EXPECT_TRUE(prefs["SaveCoinmh"].is_string());
  EXPECT_EQ(prefs["SavePointRunTerrain"], "-62");
  EXPECT_EQ(prefs["SaveHeroUnlock"], "001;003");
  EXPECT_EQ(prefs["SaveTotalUseGame"], 1);  // plain integers dump as numbers
  EXPECT_EQ(prefs["GetSkisYear"], 2026);
  EXPECT_EQ(prefs["SaveOldDay"], "5;3;2026");

  // The second run, in another scene: the saved values are in the registry from the start.
  auto second = test::RunHeadless(place, "roof", "0 dump start\n", 0.1);
  ASSERT_EQ(second.exitCode, 0);
  const nlohmann::json start = second.At("start");
  const nlohmann::json& m = start["Modules"];
  EXPECT_EQ(m["totalCoin"], 777);
  // The position went through its stored form of -62 thousandths, so the original -0.0625 does not
  // come back.
  EXPECT_FLOAT_EQ(m["pointRunTerrain"].get<float>(), -0.062f);
  EXPECT_EQ(m["listHeroUnlock"], (nlohmann::json{"001", "003"}));
  // The second run counts as a second start on the same folder, and since the clock shows the same
  // day there are no new missions.
  EXPECT_EQ(m["totalUseGame"], 2);
  EXPECT_EQ(m["newMissions"], false);
  EXPECT_EQ(start["prefs"]["SaveTotalUseGame"], 2);
}

TEST(SaveProgressClient, FolderHeldByAnotherClientIsRefused) {
  test::TempDir dir;
  Preferences other;
  // This store stays open until the test ends, so the client started below finds the folder
  // already taken.
  ASSERT_EQ(other.Open(dir.path()), "");
  ::testing::internal::CaptureStderr();
  test::RunPlace place;
  place.dataDir = dir.path().string();
  auto r = test::RunHeadless(place, "flat", "", 0.1);
  std::string err = ::testing::internal::GetCapturedStderr();
  // A held folder ends the client with code 1, which sets it apart from the 2 given for a bad
  // clock or script.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(err.find("in use by another Tramzoom client"), std::string::npos) << err;
  EXPECT_TRUE(r.dumps.empty());
}

TEST(SaveProgressClient, BadClockOrSaveCallIsRefused) {
  // Two clocks are refused, one naming a day that does not exist and one not in date form at all.
  // The two scripts have a good clock but the wrong arguments: SaveCoin takes none, and
  // SaveNewDateTime needs its prefix.
  struct Case {
    const char* clock;
    const char* script;
  } cases[] = {
      {"2026-02-30T10:00:00", ""},
      {"yesterday", ""},
      {"2026-03-05T10:00:00", "0 call SaveCoin 5\n"},
      {"2026-03-05T10:00:00", "0 call SaveNewDateTime\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.clock) + " " + c.script);
    test::RunPlace place;
    place.clock = c.clock;
    EXPECT_EQ(test::RunHeadless(place, "flat", c.script, 0.1).exitCode, 2);
  }
}

}  // namespace
}  // namespace tz
