// The log bound: a writer that commits without a pause, as under a steady post load, keeps
// its write-ahead log near the bound instead of growing it without end, and every commit
// is still there afterwards.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "server/score/WalCheckpointer.h"

namespace tz::score {

namespace {

struct Fixture {
  std::filesystem::path dir, file;
  sqlite3* db = nullptr;
  std::unique_ptr<WalCheckpointer> checkpointer;
  int logPages = 0;

  Fixture(int perCheckpoint, int beforeRestart) {
    dir = std::filesystem::temp_directory_path() /
          ("tz-wal-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           std::to_string(reinterpret_cast<uintptr_t>(this)));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    file = dir / "t.sqlite3";
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    Exec(
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
        "CREATE TABLE t (k INTEGER PRIMARY KEY, v BLOB NOT NULL);");
    std::string error;
    checkpointer =
        WalCheckpointer::Start(file.string(), false, perCheckpoint, beforeRestart, error);
    EXPECT_TRUE(checkpointer) << error;
    sqlite3_wal_hook(
        db,
        [](void* self, sqlite3*, const char*, int pages) {
          auto* f = static_cast<Fixture*>(self);
          f->logPages = pages;
          f->checkpointer->Committed(pages);
          return SQLITE_OK;
        },
        this);
  }
  ~Fixture() {
    checkpointer.reset();
    sqlite3_close(db);
    std::filesystem::remove_all(dir);
  }
  void Exec(const std::string& sql) {
    char* msg = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg), SQLITE_OK) << (msg ? msg : "");
    sqlite3_free(msg);
  }
  // One transaction rewriting `rows` rows spread over the table (a page or so each).
  void Commit(int first, int rows) {
    Exec("BEGIN IMMEDIATE");
    for (int i = 0; i < rows; ++i)
      Exec("INSERT OR REPLACE INTO t VALUES (" + std::to_string((first + i * 37) % 2000) +
           ", randomblob(3000))");
    Exec("COMMIT");
  }
};

TEST(WalCheckpointer, ALogUnderCommitsWithoutPauseStaysNearItsBound) {
  const int bound = 400;
  Fixture f(50, bound);
  int most = 0;
  for (int c = 0; c < 1500; ++c) {
    f.Commit(c * 8, 8);
    most = std::max(most, f.logPages);
    f.checkpointer->CatchUpIfLong();
  }
  // 1,500 commits of eight pages and more: 12,000 pages and more went through the log.
  EXPECT_GT(f.checkpointer->catchUps(), 0u);
  // At half as long again as the bound the writer waits for the rest to be copied, so the
  // log is at most that and one commit long.
  EXPECT_LT(most, bound + bound / 2 + 50) << "the log grew past its bound";
  EXPECT_LT(std::filesystem::file_size(f.file.string() + "-wal"), uintmax_t{2 * bound * 4200});

  // Everything committed is read back, by a connection of its own.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(f.file.c_str(), &other), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT count(*), sum(length(v)) FROM t", -1, &s, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(s, 0), 2000);
  EXPECT_EQ(sqlite3_column_int64(s, 1), int64_t{2000} * 3000);
  sqlite3_finalize(s);
  ASSERT_EQ(sqlite3_prepare_v2(other, "PRAGMA integrity_check", -1, &s, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "ok");
  sqlite3_finalize(s);
  sqlite3_close(other);
}

}  // namespace

}  // namespace tz::score
