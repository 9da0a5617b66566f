#include <gtest/gtest.h>
#include <sys/wait.h>

#include <climits>
#include <set>

#include "engine/platform/Preferences.h"
#include "unit/engine/platform/ChildProcess.h"
#include "unit/engine/platform/LogCapture.h"
#include "unit/engine/platform/TempDir.h"

namespace tz {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

std::vector<std::filesystem::path> DamagedCopies(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().find(".damaged-") != std::string::npos) {
      found.push_back(entry.path());
    }
  }
  return found;
}

TEST(Preferences, ValuesSurviveAReopenThroughTheFile) {
  TempDir dir;
  const std::vector<std::pair<std::string, std::string>> texts = {
      {"SaveCoin", "120"},
      {"", "empty key"},
      {"empty value", ""},
      {"key with = and spaces", "value with = and\nnew lines\r\n"},
      {"NetworkNamePlay", "Tên người chơi"},
      {"bytes", std::string("\0\x01\xff\\x00\\", 9)},
      {"日本語", "한국어 العربية"},
  };
  {
    Preferences prefs;
    ASSERT_EQ(prefs.Open(dir.path() / "nested" / "data"), "");
    for (const auto& [k, v] : texts) prefs.SetString(k, v);
    prefs.SetInt("SaveTotalUseGame", 1000);
    prefs.SetInt("min", INT32_MIN);
    prefs.SetInt("max", INT32_MAX);
    ASSERT_TRUE(prefs.Save());
  }
  Preferences prefs;
  ASSERT_EQ(prefs.Open(dir.path() / "nested" / "data"), "");
  for (const auto& [k, v] : texts) {
    EXPECT_TRUE(prefs.HasKey(k)) << k;
    EXPECT_EQ(prefs.GetString(k, "default"), v) << k;
  }
  EXPECT_EQ(prefs.GetInt("SaveTotalUseGame"), 1000);
  EXPECT_EQ(prefs.GetInt("min"), INT32_MIN);
  EXPECT_EQ(prefs.GetInt("max"), INT32_MAX);
  EXPECT_EQ(prefs.Values().size(), texts.size() + 3);
  EXPECT_FALSE(std::filesystem::exists(prefs.FilePath().string() + ".tmp"));
}

TEST(Preferences, KindsDefaultsAndDeletesAsStored) {
  TempDir dir;
  {
    Preferences prefs;
    ASSERT_EQ(prefs.Open(dir.path()), "");
    prefs.SetString("text", "5");
    prefs.SetInt("number", 5);
    prefs.SetString("gone", "x");
    prefs.SetString("kept", "y");
    ASSERT_TRUE(prefs.Save());
    // A key read as the other kind gives the default; a missing key too.
    EXPECT_EQ(prefs.GetInt("text", -7), -7);
    EXPECT_EQ(prefs.GetString("number", "d"), "d");
    EXPECT_EQ(prefs.GetString("missing", "d"), "d");
    EXPECT_EQ(prefs.GetInt("missing", 9), 9);
    // Setting another kind replaces the value.
    prefs.SetInt("text", 6);
    EXPECT_EQ(prefs.GetInt("text"), 6);
    prefs.DeleteKey("gone");
    prefs.DeleteKey("never there");
    ASSERT_TRUE(prefs.Save());
  }
  {
    Preferences prefs;
    ASSERT_EQ(prefs.Open(dir.path()), "");
    EXPECT_EQ(prefs.GetInt("text"), 6);
    EXPECT_FALSE(prefs.HasKey("gone"));
    EXPECT_EQ(prefs.GetString("kept"), "y");
    // Changes that were never flushed are not kept, as after a crash.
    prefs.SetString("kept", "changed");
    prefs.Close();
    ASSERT_EQ(prefs.Open(dir.path()), "");
    EXPECT_EQ(prefs.GetString("kept"), "y");
    prefs.DeleteAll();
    ASSERT_TRUE(prefs.Save());
  }
  Preferences prefs;
  ASSERT_EQ(prefs.Open(dir.path()), "");
  EXPECT_TRUE(prefs.Values().empty());
}

TEST(Preferences, SaveWithoutAnOpenStoreFails) {
  Preferences prefs;
  prefs.SetString("a", "b");
  EXPECT_FALSE(prefs.Save());
}

TEST(Preferences, DamagedFileIsMovedAsideAndDefaultsUsed) {
  const std::string valid = "tramzoom-preferences 1\ns SaveCoin 120\ni n 5\nend\n";
  struct Case {
    const char* name;
    std::string content;
  };
  const Case cases[] = {
      {"garbage", "\x89PNG\r\n\x1a\n not a preference file"},
      {"cut short", valid.substr(0, valid.size() - 6)},
      {"zeros", std::string(512, '\0')},
      {"empty", ""},
      {"bad escape", "tramzoom-preferences 1\ns SaveCoin 1\\z\nend\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFile(dir.path() / Preferences::kFileName, c.content);
    test::LogCapture log;
    Preferences prefs;
    ASSERT_EQ(prefs.Open(dir.path()), "");
    EXPECT_TRUE(prefs.Values().empty());
    EXPECT_EQ(prefs.GetString("SaveCoin", "0"), "0");
    EXPECT_TRUE(log.Contains("damaged"));
    // The damaged content is kept byte for byte under a dated name.
    auto copies = DamagedCopies(dir.path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0], prefs.MovedAside());
    EXPECT_EQ(ReadFile(copies[0]), c.content);
    EXPECT_FALSE(std::filesystem::exists(prefs.FilePath()));
    // The store works normally afterwards.
    prefs.SetString("SaveCoin", "7");
    ASSERT_TRUE(prefs.Save());
    prefs.Close();
    ASSERT_EQ(prefs.Open(dir.path()), "");
    EXPECT_EQ(prefs.GetString("SaveCoin"), "7");
    EXPECT_EQ(DamagedCopies(dir.path()).size(), 1u);
  }
}

TEST(Preferences, UnreadableFileIsMovedAsideAndDefaultsUsed) {
  TempDir dir;
  // A folder where the file should be: it opens but cannot be read.
  std::filesystem::create_directory(dir.path() / Preferences::kFileName);
  test::LogCapture log;
  Preferences prefs;
  ASSERT_EQ(prefs.Open(dir.path()), "");
  EXPECT_TRUE(prefs.Values().empty());
  EXPECT_FALSE(prefs.MovedAside().empty());
  EXPECT_TRUE(log.Contains("cannot read"));
  prefs.SetInt("n", 1);
  EXPECT_TRUE(prefs.Save());
}

TEST(Preferences, TwoDamagedFilesInOneSecondKeepBothCopies) {
  TempDir dir;
  for (int i = 0; i < 2; ++i) {
    WriteFile(dir.path() / Preferences::kFileName, "junk " + std::to_string(i));
    Preferences prefs;
    ASSERT_EQ(prefs.Open(dir.path()), "");
  }
  auto copies = DamagedCopies(dir.path());
  ASSERT_EQ(copies.size(), 2u);
  std::set<std::string> contents;
  for (const auto& c : copies) contents.insert(ReadFile(c));
  EXPECT_EQ(contents, (std::set<std::string>{"junk 0", "junk 1"}));
}

TEST(Preferences, LeftoverTemporaryFileIsIgnored) {
  TempDir dir;
  {
    Preferences prefs;
    ASSERT_EQ(prefs.Open(dir.path()), "");
    prefs.SetString("a", "old");
    ASSERT_TRUE(prefs.Save());
  }
  // What a crash halfway through writing the next flush leaves behind.
  WriteFile(dir.path() / "preferences.txt.tmp", "tramzoom-preferences 1\ns a ne");
  Preferences prefs;
  ASSERT_EQ(prefs.Open(dir.path()), "");
  EXPECT_EQ(prefs.GetString("a"), "old");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "preferences.txt.tmp"));
  EXPECT_TRUE(DamagedCopies(dir.path()).empty());
}

TEST(Preferences, SecondClientOnTheSameFolderIsRefused) {
  TempDir dir;
  Preferences first;
  ASSERT_EQ(first.Open(dir.path()), "");

  // Another process is refused with a message that names the folder and the way out.
  {
    test::ChildProcess probe({TZ_PREFS_WRITER_BIN, "probe", dir.path().string()});
    ASSERT_TRUE(probe.Started());
    std::string out = probe.ReadAll();
    int status = probe.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3) << out;
    EXPECT_NE(out.find(dir.path().string()), std::string::npos) << out;
    EXPECT_NE(out.find("another Tramzoom client"), std::string::npos) << out;
    EXPECT_NE(out.find("--data-dir"), std::string::npos) << out;
  }
  // So is a second store in the same process.
  Preferences second;
  EXPECT_NE(second.Open(dir.path()), "");
  EXPECT_FALSE(second.IsOpen());

  // Once the first lets go, the folder can be used again.
  first.Close();
  test::ChildProcess probe({TZ_PREFS_WRITER_BIN, "probe", dir.path().string()});
  std::string out = probe.ReadAll();
  int status = probe.Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << out;
  EXPECT_EQ(second.Open(dir.path()), "");
}

// The game's flushes run on the store's writer thread: each call returns at once, the file
// ends with the newest content, and closing the store finishes what was queued.
TEST(Preferences, BackgroundFlushesReachTheDiskAndCloseWaitsForThem) {
  TempDir dir;
  {
    Preferences prefs;
    ASSERT_EQ(prefs.Open(dir.path()), "");
    for (int i = 1; i <= 200; ++i) {
      prefs.SetInt("SaveCoin", i);
      prefs.SetString("text" + std::to_string(i % 7), std::to_string(i));
      ASSERT_TRUE(prefs.SaveInBackground());
    }
    ASSERT_TRUE(prefs.WaitForBackgroundSave());
    PreferenceParseResult onDisk = ParsePreferences(ReadFile(prefs.FilePath()));
    ASSERT_TRUE(onDisk.ok) << onDisk.error;
    EXPECT_EQ(std::get<int32_t>(onDisk.values.at("SaveCoin")), 200);
    prefs.SetInt("SaveKey", 3);
    ASSERT_TRUE(prefs.SaveInBackground());
    prefs.SetInt("never flushed", 1);
  }  // closed with the last flush perhaps still queued
  Preferences prefs;
  ASSERT_EQ(prefs.Open(dir.path()), "");
  EXPECT_EQ(prefs.GetInt("SaveCoin"), 200);
  EXPECT_EQ(prefs.GetInt("SaveKey"), 3);
  EXPECT_EQ(prefs.GetString("text4"), "200");
  EXPECT_FALSE(prefs.HasKey("never flushed"));
  EXPECT_FALSE(std::filesystem::exists(prefs.FilePath().string() + ".tmp"));
}

// A background flush that fails is reported at the next call and its changes are written by
// the next flush that can be.
TEST(Preferences, FailedBackgroundFlushKeepsItsChangesForTheNextOne) {
  TempDir dir;
  test::LogCapture log;
  Preferences prefs;
  ASSERT_EQ(prefs.Open(dir.path()), "");
  // The temporary file's name taken by a folder: the write cannot start.
  std::filesystem::create_directory(dir.path() / "preferences.txt.tmp");
  prefs.SetString("SaveCoin", "500");
  EXPECT_TRUE(prefs.SaveInBackground());  // nothing has failed yet
  EXPECT_FALSE(prefs.WaitForBackgroundSave());
  EXPECT_TRUE(log.Contains("flush failed"));
  EXPECT_FALSE(std::filesystem::exists(prefs.FilePath()));
  std::filesystem::remove(dir.path() / "preferences.txt.tmp");
  ASSERT_TRUE(prefs.SaveInBackground());  // nothing changed since, but the failed one is due
  ASSERT_TRUE(prefs.WaitForBackgroundSave());
  prefs.Close();
  ASSERT_EQ(prefs.Open(dir.path()), "");
  EXPECT_EQ(prefs.GetString("SaveCoin"), "500");
}

TEST(Preferences, FolderThatCannotBeMadeIsReported) {
  TempDir dir;
  WriteFile(dir.path() / "file", "x");
  Preferences prefs;
  std::string error = prefs.Open(dir.path() / "file" / "sub");
  EXPECT_NE(error.find("cannot create the data folder"), std::string::npos) << error;
  EXPECT_FALSE(prefs.IsOpen());
}

TEST(WriteFileAtomic, ReplacesTheWholeFile) {
  TempDir dir;
  auto file = dir.path() / "f.txt";
  std::string error;
  ASSERT_TRUE(WriteFileAtomic(file, std::string(10000, 'a'), &error)) << error;
  ASSERT_TRUE(WriteFileAtomic(file, "short", &error)) << error;
  EXPECT_EQ(ReadFile(file), "short");
  EXPECT_FALSE(WriteFileAtomic(dir.path() / "missing" / "f.txt", "x", &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace tz
