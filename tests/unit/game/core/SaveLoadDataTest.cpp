/*
 * Checks the scrambling of saved values first as plain functions and then through a real
 * preference file. Saving with the flag set writes the value as it is and a scrambled copy under
 * the same name plus "mh"; loading with the flag returns the value only if the copy unscrambles to
 * the same text, and an empty string otherwise. Key and store are static members of SaveLoadData,
 * shared by the tests, so whoever changes them has to put them back. The store tests reopen the
 * file before reading, so that what they see has come from disk.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "game/core/SaveLoadData.h"
#include "unit/engine/platform/TempDir.h"

namespace tz::game {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// These vectors pin the table order and the algorithm: if one changes, every player's saved
// data stops reading back.
struct Vector {
  const char* value;
  const char* key;
  const char* scrambled;
};
// The scrambled text is as long as the value in each row. The keys are shorter than, longer than
// or as long as the value; in the 20-digit row the value repeats after 10 characters and the key
// after 5, so the result repeats after 10 too.
constexpr Vector kVectors[] = {
    {"100", "vqtr5m", "Dln"},
    {"001;003", "vqtr5m", "Pl4Cj99"},
    {"YES", "vqtr5m", "xkH"},
    {"-62", "aB3xZ", "FmO"},
    {"12345678901234567890", "k9Qw2", "tSmMBqARg3tSmMBqARg3"},
    {"Play417", "Xy7pQ", "cclhSBW"},
    {"1;1;2000", "0aZ9,", "aXUz7WbN"},
    {"NO", "Q", "eM"},
    {"0", "6", "o"},
    {"EN", "a b", "iN"},  // the key's space fills no key position
    {"", "vqtr5m", ""},
};

// Each row is checked in both directions, so a change that scrambles and unscrambles consistently
// but differently from the stored data is still caught.
TEST(SaveLoadDataScrambler, FixedVectors) {
  for (const auto& v : kVectors) {
    SCOPED_TRACE(std::string(v.value) + " / " + v.key);
    EXPECT_EQ(SaveLoadData::MaHoaVigenere(v.value, v.key), v.scrambled);
    EXPECT_EQ(SaveLoadData::GiaiMaVigenere(v.scrambled, v.key), v.value);
  }
}

TEST(SaveLoadDataScrambler, TableAndInitialKeyNeverChange) {
  EXPECT_EQ(SaveLoadData::Table(),
            "FE2s8yTqkg;Lb/H-Vv5mBMrfY1o0A3wOCtlGu.ZcdxDIPj9,S7KJaiWezQ4pnRXUhN6");
  // Each of the 67 characters exactly once, and nothing else.
  std::string expected = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ,-./;";
  // Sorting copies of both strings compares which characters occur and how often, without their
  // order. The order is pinned by the literal above.
  std::string table(SaveLoadData::Table());
  std::sort(expected.begin(), expected.end());
  std::sort(table.begin(), table.end());
  EXPECT_EQ(table, expected);
  // These characters have no position and must give -1. The last one, \xc3, is the first byte of
  // letters such as ê in UTF-8, which shows that the lookup works on single bytes.
  for (char c : std::string(" _+=!?\"'\\\t\n\xc3")) EXPECT_EQ(SaveLoadData::IndexInTable(c), -1);

  // Five lower-case letters and one digit, all in the table.
  std::string_view key = SaveLoadData::kDefaultInitialKey;
  ASSERT_EQ(key.size(), 6u);
  EXPECT_EQ(std::count_if(key.begin(), key.end(), [](char c) { return c >= 'a' && c <= 'z'; }), 5);
  EXPECT_EQ(std::count_if(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }), 1);
}

// Lets the cases below spell the expected running key as text. It uses the same table lookup as
// the code under test, so those cases check how the key is repeated and cut, not the table itself.
std::vector<int32_t> IndicesOf(const std::string& runningKey) {
  std::vector<int32_t> out;
  for (char c : runningKey) out.push_back(SaveLoadData::IndexInTable(c));
  return out;
}

TEST(SaveLoadDataScrambler, RunningKeyPositions) {
  const std::string twenty(20, 'x');
  struct Case {
    const char* name;
    std::string text;
    std::string key;
    std::vector<int32_t> expected;
  };
  // In the "a b" case the key is repeated to the 8 characters of the text, three of which are
  // spaces. They have no position and are skipped, so the five letters close up as 52, 12, 52, 12,
  // 52 (a is at 52, b at 12), and the three places left at the end stay 0, meaning no shift.
  const Case cases[] = {
      {"key of 5, value of 20: the key four times", twenty, "k9Qw2",
       IndicesOf("k9Qw2k9Qw2k9Qw2k9Qw2")},
      {"key of 6, value of 20: three times and two more", twenty, "vqtr5m",
       IndicesOf("vqtr5mvqtr5mvqtr5mvq")},
      {"value shorter than the key: its first characters", "abc", "vqtr5m", IndicesOf("vqt")},
      {"value as long as the key", "abcdef", "vqtr5m", IndicesOf("vqtr5m")},
      {"only the length of the text counts", "     ", "k9Qw2", IndicesOf("k9Qw2")},
      {"key characters outside the table move later ones down, the end stays 0",
       "abcdefgh",
       "a b",
       {52, 12, 52, 12, 52, 0, 0, 0}},
      {"empty text", "", "vqtr5m", {}},
      {"empty key: no shift instead of a division by zero", "abc", "", {0, 0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SaveLoadData::ViTriPhanTuKhoa(c.text, c.key), c.expected) << c.name;
  }
}

// Pairs 207 keys with 205 texts, hand-picked and random, and expects each text to come back
// unchanged and with its length kept. Random keys have 1 to 8 characters, random texts 0 to 40, so
// the empty text and texts shorter than the key can occur as well.
TEST(SaveLoadDataScrambler, TableTextsRoundTripWithTheirLength) {
  std::string all(SaveLoadData::Table());
  // A fixed seed makes a failure repeatable. The C++ standard fixes the numbers mt19937 produces,
  // and taking them with % avoids the library distributions, whose results may differ between
  // platforms.
  std::mt19937 random(7);
  std::vector<std::string> keys = {"vqtr5m", "k9Qw2", "a", "6", "a b", "Zz9;/", ""};
  for (int i = 0; i < 200; ++i) {
    std::string key;
    for (size_t n = 1 + random() % 8; n > 0; --n) key += all[random() % all.size()];
    keys.push_back(key);
  }
  std::vector<std::string> texts = {all, std::string(all.rbegin(), all.rend()), "-0.062",
                                    "001;003;004", "1;1;2000"};
  for (int i = 0; i < 200; ++i) {
    std::string text;
    for (size_t n = random() % 41; n > 0; --n) text += all[random() % all.size()];
    texts.push_back(text);
  }
  for (const auto& key : keys) {
    for (const auto& text : texts) {
      std::string scrambled = SaveLoadData::MaHoaVigenere(text, key);
      ASSERT_EQ(scrambled.size(), text.size()) << text << " / " << key;
      ASSERT_EQ(SaveLoadData::GiaiMaVigenere(scrambled, key), text) << text << " / " << key;
    }
  }
  // A key that is not all zero positions changes the text.
  EXPECT_NE(SaveLoadData::MaHoaVigenere(all, "vqtr5m"), all);
}

// A character without a table position is dropped while scrambling, so the result is shorter in
// bytes and the original cannot be rebuilt. This is why a checked load of such a value comes back
// empty, as the store tests below show.
TEST(SaveLoadDataScrambler, TextWithACharacterOutsideTheTableNeverComesBack) {
  const char* texts[] = {"two words", "Tên", "abc def", " ", "100 ", "a_b", "ü"};
  for (const char* text : texts) {
    for (const char* key : {"vqtr5m", "k9Qw2", "a"}) {
      std::string scrambled = SaveLoadData::MaHoaVigenere(text, key);
      EXPECT_LT(scrambled.size(), std::string(text).size()) << text;
      EXPECT_NE(SaveLoadData::GiaiMaVigenere(scrambled, key), text) << text;
    }
  }
}

// An empty key and one with a space, which is not in the table, are refused and leave the current
// key as it was. The old key is put back at the end because it is static and later tests would see
// the change.
TEST(SaveLoadDataScrambler, InitialKeySetting) {
  std::string before = SaveLoadData::khoaBiMat;
  EXPECT_FALSE(SaveLoadData::SetInitialKey(""));
  EXPECT_FALSE(SaveLoadData::SetInitialKey("ab c1d"));
  EXPECT_EQ(SaveLoadData::khoaBiMat, before);
  EXPECT_TRUE(SaveLoadData::SetInitialKey("zzzz9z"));
  EXPECT_EQ(SaveLoadData::khoaBiMat, "zzzz9z");
  SaveLoadData::khoaBiMat = before;
}

// The store operations on a real preference file in a temporary data folder.
class SaveLoadDataStore : public ::testing::Test {
 protected:
  // The current key is remembered before it is replaced, and a fixed one makes the scrambled
  // copies predictable. Open returns an error text, so an empty string means success; the store is
  // handed to SaveLoadData only after that.
  void SetUp() override {
    savedKey_ = SaveLoadData::khoaBiMat;
    SaveLoadData::khoaBiMat = "k9Qw2";
    ASSERT_EQ(prefs_.Open(dir_.path()), "");
    SaveLoadData::SetPreferences(&prefs_);
  }
  void TearDown() override {
    // SaveLoadData keeps a pointer to prefs_, so it has to be cleared before the fixture's members
    // are destroyed.
    SaveLoadData::SetPreferences(nullptr);
    SaveLoadData::khoaBiMat = savedKey_;
  }
  // A restart: whatever was not flushed is gone.
  void Reopen() {
    prefs_.Close();
    ASSERT_EQ(prefs_.Open(dir_.path()), "");
  }
  // Replaces text in the file on disk, as a player with a text editor would.
  void EditFile(const std::string& from, const std::string& to) {
    // The store is closed before the file is changed and opened again afterwards, so that the
    // edited text is what gets loaded. Just the first match is replaced; callers include the space
    // after the name, which keeps "SaveCoin " from matching the line of "SaveCoinmh".
    prefs_.Close();
    std::string text = ReadFile(prefs_.FilePath());
    size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " not in " << text;
    text.replace(at, from.size(), to);
    WriteFile(prefs_.FilePath(), text);
    ASSERT_EQ(prefs_.Open(dir_.path()), "");
    // The edited file must still be accepted as a whole. Otherwise a value could read back empty
    // because the file was put aside, and not because its two copies disagree.
    ASSERT_TRUE(prefs_.MovedAside().empty());
  }

  // Members are destroyed in reverse order, so prefs_ goes before the folder that holds its file.
  TempDir dir_;
  Preferences prefs_;
  std::string savedKey_;
};

// The two raw reads after the reopen show how a value is stored: as it is under its own name, and
// scrambled with the current key under the name plus "mh".
TEST_F(SaveLoadDataStore, ValueIsWrittenTwiceFlushedAndReadBack) {
  SaveLoadData::SaveData("SaveCoin", "120", true);
  SaveLoadData::SaveData("SaveHeroUnlock", "001;003", true);
  SaveLoadData::SaveData("SavePointRunTerrain", "-62", true);
  Reopen();
  EXPECT_EQ(prefs_.GetString("SaveCoin"), "120");
  EXPECT_EQ(prefs_.GetString("SaveCoinmh"), SaveLoadData::MaHoaVigenere("120", "k9Qw2"));
  EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "120");
  EXPECT_EQ(SaveLoadData::LoadData("SaveHeroUnlock", true), "001;003");
  EXPECT_EQ(SaveLoadData::LoadData("SavePointRunTerrain", true), "-62");
}

TEST_F(SaveLoadDataStore, ValuesThatReadBackEmpty) {
  SaveLoadData::SaveData("SaveCoin", "120", true);
  SaveLoadData::SaveData("SaveKey", "7", true);
  SaveLoadData::SaveData("NetworkNamePlay", "Play two", true);  // a space
  SaveLoadData::SaveData("NameVi", "Tên", true);                // outside the basic alphabet
  SaveLoadData::SaveData("Empty", "", true);
  Reopen();
  // The value itself is intact on disk. It is the scrambled copy that lost the space, so the two
  // no longer match and the checked load gives an empty string.
  EXPECT_EQ(prefs_.GetString("NetworkNamePlay"), "Play two");  // both copies were written
  EXPECT_TRUE(prefs_.HasKey("NetworkNamePlaymh"));
  EXPECT_EQ(SaveLoadData::LoadData("NetworkNamePlay", true), "");
  EXPECT_EQ(SaveLoadData::LoadData("NameVi", true), "");
  // A saved empty value and a missing one both load as an empty string; HasKey is what tells them
  // apart.
  EXPECT_TRUE(prefs_.HasKey("Empty") && prefs_.HasKey("Emptymh"));
  EXPECT_EQ(SaveLoadData::LoadData("Empty", true), "");
  EXPECT_EQ(SaveLoadData::LoadData("Missing", true), "");

  // Another device's key.
  SaveLoadData::khoaBiMat = "Xy7pQ";
  // With another key the copy unscrambles to a different text. The failed load changes nothing in
  // the store, so the value is back once the right key is set again.
  EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "");
  SaveLoadData::khoaBiMat = "k9Qw2";
  EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "120");

  // A copy missing.
  prefs_.DeleteKey("SaveKeymh");
  // With its copy gone the value fails the checked load, while a load with the flag off reads the
  // plain value and does not look for a copy.
  EXPECT_EQ(SaveLoadData::LoadData("SaveKey", true), "");
  EXPECT_EQ(SaveLoadData::LoadData("SaveKey", false), "7");
}

TEST_F(SaveLoadDataStore, HandEditedCopyReadsBackEmpty) {
  SaveLoadData::SaveData("SaveCoin", "120", true);
  SaveLoadData::SaveData("SaveKey", "7", true);
  // Worked out here because the second edit has to find the line of the scrambled copy by its
  // exact text.
  std::string scrambledKey = SaveLoadData::MaHoaVigenere("7", "k9Qw2");

  EditFile("s SaveCoin 120\n", "s SaveCoin 999999\n");
  EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "");
  EXPECT_EQ(SaveLoadData::LoadData("SaveKey", true), "7");  // other values are unharmed

  EditFile("s SaveKeymh " + scrambledKey + "\n", "s SaveKeymh A\n");
  EXPECT_EQ(SaveLoadData::LoadData("SaveKey", true), "");

  // Changing both copies consistently takes the key.
  EditFile("s SaveCoin 999999\n", "s SaveCoin 500\n");
  // At this point the plain value is 500 and the copy still belongs to 120. The old copy is read
  // so that its line can be found and replaced by the one for 500, after which the two agree
  // again.
  std::string scrambledCoin = prefs_.GetString("SaveCoinmh");
  EditFile("s SaveCoinmh " + scrambledCoin + "\n",
           "s SaveCoinmh " + SaveLoadData::MaHoaVigenere("500", "k9Qw2") + "\n");
  EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "500");
}

// Deleting a value has to remove its scrambled copy too and leave other values alone, and both
// must still hold after the file is opened again.
TEST_F(SaveLoadDataStore, DeletesAreFlushed) {
  SaveLoadData::SaveData("SaveIndexRunTerrain", "4", true);
  SaveLoadData::SaveData("SavePointHeroTerrain", "500", true);
  SaveLoadData::DeleteVar("SaveIndexRunTerrain");
  Reopen();
  EXPECT_FALSE(prefs_.HasKey("SaveIndexRunTerrain"));
  EXPECT_FALSE(prefs_.HasKey("SaveIndexRunTerrainmh"));
  EXPECT_EQ(SaveLoadData::LoadData("SaveIndexRunTerrain", true), "");
  EXPECT_EQ(SaveLoadData::LoadData("SavePointHeroTerrain", true), "500");

  // Written directly to the preferences, so it has no scrambled copy and needs its own Save.
  // DeleteAllVar must remove it as well, because it empties the store and not just what SaveData
  // wrote.
  prefs_.SetInt("SaveTotalUseGame", 3);
  ASSERT_TRUE(prefs_.Save());
  SaveLoadData::DeleteAllVar("ignored");
  Reopen();
  EXPECT_TRUE(prefs_.Values().empty());
}

// With the flag off no copy is written, so a text with a space survives. Save and load must use
// the same flag: a checked load of this value finds no copy and gives an empty string.
TEST_F(SaveLoadDataStore, PlainValuesHaveNoScrambledCopy) {
  SaveLoadData::SaveData("Plain", "a b", false);
  Reopen();
  EXPECT_FALSE(prefs_.HasKey("Plainmh"));
  EXPECT_EQ(SaveLoadData::LoadData("Plain", false), "a b");
  EXPECT_EQ(SaveLoadData::LoadData("Plain", true), "");
}

TEST_F(SaveLoadDataStore, DeviceIdentifierKeysTheStore) {
  // What the start-up load does: the key is the first five characters of the identifier.
  std::string error;
  std::string id = LoadOrCreateDeviceId(dir_.path(), &error);
  ASSERT_FALSE(id.empty()) << error;
  // A character outside the table would fill no key position and weaken nothing but the match
  // between identifier and key, so each one must have a position.
  for (char c : id) EXPECT_GE(SaveLoadData::IndexInTable(c), 0) << c;
  SaveLoadData::khoaBiMat = id.substr(0, 5);
  SaveLoadData::SaveData("SaveScore", "12345", true);
  Reopen();
  // The second call on the same folder must return the identifier created before, as after a
  // restart; with a new one the saved score could not be read.
  SaveLoadData::khoaBiMat = LoadOrCreateDeviceId(dir_.path(), &error).substr(0, 5);
  EXPECT_EQ(SaveLoadData::LoadData("SaveScore", true), "12345");

  // The same store copied to another install reads as defaults.
  TempDir other;
  SaveLoadData::khoaBiMat = LoadOrCreateDeviceId(other.path(), &error).substr(0, 5);
  // If both folders gave the same five characters, the load below would succeed for a good reason,
  // so the test first makes sure that the keys differ. The store stays the one in dir_; the other
  // folder only supplies the key.
  ASSERT_NE(SaveLoadData::khoaBiMat, id.substr(0, 5));
  EXPECT_EQ(SaveLoadData::LoadData("SaveScore", true), "");
}

// Without a store, saving and deleting do nothing and loading gives an empty string, so callers
// may run before a store is set or after it is removed.
TEST(SaveLoadDataNoStore, DoesNothingWithoutAStore) {
  SaveLoadData::SetPreferences(nullptr);
  SaveLoadData::SaveData("SaveCoin", "1", true);
  SaveLoadData::DeleteVar("SaveCoin");
  EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "");
}

}  // namespace
}  // namespace tz::game
