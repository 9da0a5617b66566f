// The two stores through the same cases: SQLite in a temporary folder, and PostgreSQL on a
// real server started for the test (skipped with the reason when it cannot run here).
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>

#include "server/score/ScoreStore.h"
#include "support/DbServers.h"

namespace tz::score {

namespace {

// Builds a post with the avatar fixed to "Null" and, by default, no race counters, so a test names
// just what it turns on. The last argument becomes atMs, which orders players with equal best
// scores, the earlier one first.
ScorePost P(std::string id, std::string name, int64_t score, std::string country = "VN",
            int win = 0, int lose = 0, int fail = 0, int64_t at = 1) {
  ScorePost p;
  p.idUser = std::move(id);
  p.name = std::move(name);
  p.avatar = "Null";
  p.country = std::move(country);
  p.score = score;
  p.win = win;
  p.lose = lose;
  p.fail = fail;
  p.atMs = at;
  return p;
}

// Flattens a list into "name=value " entries in list order, each with a trailing space, so one
// comparison covers order, values and length. A failed read gives "<error>", which keeps it apart
// from an empty list, which gives an empty string.
std::string Names(const std::optional<std::vector<ListRow>>& rows) {
  std::string s;
  if (!rows) return "<error>";
  for (const auto& r : *rows) s += r.name + "=" + std::to_string(r.value) + " ";
  return s;
}

// Runs each test once per store kind. SetUp only prepares an address and Open makes the store from
// it, so a test can close a store and open the same data again, or reach it with Raw in between.
class ScoreStoreTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    kind_ = GetParam();
    if (kind_ == std::string("postgresql")) {
      std::string why;
      auto* pg = test::TempPostgres::Shared(&why);
      // A skip in SetUp keeps the test body from running, but TearDown still runs, with dir_
      // empty.
      if (!pg) GTEST_SKIP() << "PostgreSQL not available: " << why;
      address_ = pg->NewDatabase();
    } else {
      std::string pattern = (std::filesystem::temp_directory_path() / "tz-store-XXXXXX").string();
      // mkdtemp replaces the X's inside the string itself, so pattern holds the real folder name
      // afterwards. dir_ is set only once that has worked.
      ASSERT_TRUE(::mkdtemp(pattern.data()));
      dir_ = pattern;
      address_ = dir_ + "/scores.sqlite3";
    }
  }
  void TearDown() override {
    std::error_code ec;
    // The error code overload reports a failed removal through ec instead of throwing out of
    // TearDown.
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  // Target 0 brings the schema to the latest version, and 1 stops at version 1. A failed open is
  // recorded without ending the test and returns null, so callers assert the pointer before they
  // use it.
  std::unique_ptr<ScoreStore> Open(int target = 0) {
    std::string error;
    auto s = kind_ == std::string("postgresql") ? OpenPostgresStore(address_, error, 2, target)
                                                : OpenSqliteStore(address_, error, 2, target);
    EXPECT_TRUE(s) << error;
    return s;
  }
  // A statement outside the store (a row written by an older service version).
  void Raw(const std::string& text) {
    if (kind_ == std::string("postgresql")) {
      PGconn* c = PQconnectdb(address_.c_str());
      PGresult* r = PQexec(c, text.c_str());
      // PGRES_COMMAND_OK is the status of a statement that returns no rows, so a SELECT would fail
      // here. The error text belongs to the result and must be read before PQclear.
      EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQresultErrorMessage(r);
      PQclear(r);
      PQfinish(c);
    } else {
      sqlite3* db = nullptr;
      sqlite3_open(address_.c_str(), &db);
      EXPECT_EQ(sqlite3_exec(db, text.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
          << sqlite3_errmsg(db);
      sqlite3_close(db);
    }
  }
  std::string kind_, dir_, address_;
};

}  // namespace

TEST_P(ScoreStoreTest, KeepsTheBestScoreAndAddsTheRaceCounters) {
  auto s = Open();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->SchemaVersion(), LatestSchemaVersion());
  ASSERT_TRUE(s->ApplyPosts(std::vector{P("a", "Ann", 500, "VN", 1, 0, 0)}));
  ASSERT_TRUE(s->ApplyPosts(
      std::vector{P("a", "Ann B", 300, "VN", 2, 1, 1), P("b", "Bo", 700, "VN", 0, 3, 0)}));
  auto a = s->Player("a");
  ASSERT_TRUE(a && *a);
  EXPECT_EQ((*a)->score, 500) << "a lower post does not lower the best score";
  EXPECT_EQ((*a)->name, "Ann B") << "the profile follows the latest post";
  EXPECT_EQ((*a)->win, 3);
  EXPECT_EQ((*a)->lose, 1);
  EXPECT_EQ((*a)->fail, 1);
  EXPECT_EQ(Names(s->TopCountry("VN", 30)), "Bo=700 Ann B=500 ");
  // Racers are ranked by wins: 1 + 2 gives 3, and three losses without a win still put a player on
  // the list, with 0.
  EXPECT_EQ(Names(s->TopRacers(30)), "Ann B=3 Bo=0 ");
  auto none = s->Player("nobody");
  // The outer optional tells whether the read worked, the inner one whether there is a row: an
  // unknown id is a good read without a row.
  ASSERT_TRUE(none);
  EXPECT_FALSE(*none);
}

TEST_P(ScoreStoreTest, PostsWithoutRaceCountersChangeExactlyWhatTheyCarry) {
  auto s = Open();
  ASSERT_TRUE(s);
  auto avatar = [](ScorePost p, std::string a) {
    p.avatar = std::move(a);
    return p;
  };
  // Both start at 500, reached at 10 and at 20, so "a" leads the tie for as long as that first
  // time is kept.
  ASSERT_TRUE(s->ApplyPosts(
      std::vector{P("a", "Ann", 500, "VN", 0, 0, 0, 10), P("b", "Bo", 500, "VN", 0, 0, 0, 20)}));
  // The steps build on each other in one store, so their order matters. The name, avatar, country
  // and score expected are those of player "a", also in the step that posts for "b" too.
  struct Step {
    const char* what;
    std::vector<ScorePost> posts;
    const char *name, *avatar, *country;
    int64_t score;
    const char* vn;  // the VN list afterwards
  } steps[] = {
      {"a repeat",
       {P("a", "Ann", 500, "VN", 0, 0, 0, 30)},
       "Ann",
       "Null",
       "VN",
       500,
       "Ann=500 Bo=500 "},
      {"a lower score, a new profile",
       {avatar(P("a", "Ann B", 100, "VN", 0, 0, 0, 40), "https://x.example/a.png")},
       "Ann B",
       "https://x.example/a.png",
       "VN",
       500,
       "Ann B=500 Bo=500 "},
      {"the same best again keeps who reached it first",
       {P("b", "Bo", 500, "VN", 0, 0, 0, 50), P("a", "Ann B", 500, "VN", 0, 0, 0, 60)},
       "Ann B",
       "Null",
       "VN",
       500,
       "Ann B=500 Bo=500 "},
      {"a higher score, then a profile change in one batch",
       {P("a", "Ann B", 900, "VN", 0, 0, 0, 70), P("a", "Ann C", 10, "VN", 0, 0, 0, 80)},
       "Ann C",
       "Null",
       "VN",
       900,
       "Ann C=900 Bo=500 "},
      {"a lower score from another country moves the best along",
       {P("a", "Ann C", 5, "DE", 0, 0, 0, 90)},
       "Ann C",
       "Null",
       "DE",
       900,
       "Bo=500 "},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    ASSERT_TRUE(s->ApplyPosts(st.posts));
    auto a = s->Player("a");
    ASSERT_TRUE(a && *a);
    EXPECT_EQ((*a)->name, st.name);
    EXPECT_EQ((*a)->avatar, st.avatar);
    EXPECT_EQ((*a)->country, st.country);
    EXPECT_EQ((*a)->score, st.score);
    EXPECT_EQ((*a)->win + (*a)->lose + (*a)->fail, 0);
    EXPECT_EQ(Names(s->TopCountry("VN", 30)), st.vn);
  }
  // The last post carried a score of 5, yet the new country lists the best of 900 from the earlier
  // batch.
  EXPECT_EQ(Names(s->TopCountry("DE", 30)), "Ann C=900 ");
  EXPECT_TRUE(s->TopRacers(30)->empty()) << "no counters: not a racer";
}

TEST_P(ScoreStoreTest, TopListsAreOrderedBoundedAndPerCountry) {
  auto s = Open();
  ASSERT_TRUE(s);
  std::vector<ScorePost> posts;
  // Even i goes to VN and odd i to FR, 20 players each. Scores run from 100 to 109 and repeat
  // every ten players, which makes ties, and the time 1000 + i makes the lower number the earlier
  // one.
  for (int i = 0; i < 40; ++i)
    posts.push_back(P("p" + std::to_string(i), "n" + std::to_string(i), 100 + i % 10,
                      i % 2 ? "FR" : "VN", i % 5, i % 3, 0, 1000 + i));
  ASSERT_TRUE(s->ApplyPosts(posts));
  auto fr = s->TopCountry("FR", 30);
  ASSERT_TRUE(fr);
  ASSERT_EQ(fr->size(), 20u);
  for (size_t i = 1; i < fr->size(); ++i) EXPECT_GE((*fr)[i - 1].value, (*fr)[i].value);
  // Equal scores: the player who reached it first comes first.
  EXPECT_EQ((*fr)[0].name, "n9");
  // Both have 109, the highest score, reached at 1009 and 1019; n29 and n39 tie with them but came
  // later.
  EXPECT_EQ((*fr)[1].name, "n19");
  EXPECT_EQ(s->TopCountry("VN", 5)->size(), 5u);
  EXPECT_TRUE(s->TopCountry("DE", 30)->empty());
  // Moving to another country takes the best score along.
  ASSERT_TRUE(s->ApplyPosts(std::vector{P("p9", "n9", 0, "DE")}));
  // The moving post has score 0, so the 109 can only come from the stored best.
  EXPECT_EQ(Names(s->TopCountry("DE", 30)), "n9=109 ");
  auto racers = s->TopRacers(3);
  ASSERT_TRUE(racers);
  ASSERT_EQ(racers->size(), 3u);
  // Wins are i % 5, so eight players share the top value 4. Only the value is checked, not which
  // of them comes first.
  EXPECT_EQ((*racers)[0].value, 4);
}

// Race counters with an older score leave the best score and when it was reached (the
// order of a tie) alone; with a new best or a new country they move the player as a score
// post does.
TEST_P(ScoreStoreTest, RaceCountersAddWithoutMovingTheBestUnlessItChanges) {
  auto s = Open();
  ASSERT_TRUE(s);
  // The tie shows whether the reach time is left alone: if a race post at 30 or 40 replaced Ann's
  // 10, Bo with 20 would move ahead of her.
  ASSERT_TRUE(s->ApplyPosts(
      std::vector{P("a", "Ann", 500, "VN", 0, 0, 0, 10), P("b", "Bo", 500, "VN", 0, 0, 0, 20)}));
  struct Step {
    const char* what;
    ScorePost post;
    const char* vn;
    const char* de;
    int64_t score, win, lose;
  } steps[] = {
      {"a win with a lower score", P("a", "Ann", 100, "VN", 1, 0, 0, 30), "Ann=500 Bo=500 ", "",
       500, 1, 0},
      {"a loss with the same best", P("a", "Ann", 500, "VN", 0, 1, 0, 40), "Ann=500 Bo=500 ", "",
       500, 1, 1},
      {"a win with a new best", P("b", "Bo", 800, "VN", 1, 0, 0, 50), "Bo=800 Ann=500 ", "", 800, 1,
       0},
      {"a win from another country", P("a", "Ann", 5, "DE", 1, 0, 1, 60), "Bo=800 ", "Ann=500 ",
       500, 2, 1},
  };
  // Counters add up from step to step, so Ann's second win, posted from DE, gives 2 wins beside
  // the loss of the step before. Score, win and lose are checked for the player who posted.
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    ASSERT_TRUE(s->ApplyPosts(std::vector{st.post}));
    auto row = s->Player(st.post.idUser);
    ASSERT_TRUE(row && *row);
    EXPECT_EQ((*row)->score, st.score);
    EXPECT_EQ((*row)->country, st.post.country);
    EXPECT_EQ((*row)->win, st.win);
    EXPECT_EQ((*row)->lose, st.lose);
    EXPECT_EQ(Names(s->TopCountry("VN", 30)), st.vn);
    EXPECT_EQ(Names(s->TopCountry("DE", 30)), st.de);
  }
  EXPECT_EQ(Names(s->TopRacers(30)), "Ann=2 Bo=1 ");
}

TEST_P(ScoreStoreTest, StoresHostileTextExactly) {
  auto s = Open();
  ASSERT_TRUE(s);
  // Quotes, a whole statement, a backslash, LIKE wildcards and multi-byte letters must come back
  // byte for byte, which holds if the text is never read as part of the SQL.
  std::string name = "x'); DELETE FROM players; -- \"\\ %_ \xE6\x97\xA5\xE6\x9C\xAC";
  ASSERT_TRUE(s->ApplyPosts(std::vector{P("id' OR '1'='1", name, 10), P("z", "z", 5)}));
  auto rows = s->TopCountry("VN", 30);
  ASSERT_TRUE(rows);
  // Two rows show that the DELETE in the name did not run and that the odd id made a row of its
  // own.
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_EQ((*rows)[0].name, name);
  EXPECT_TRUE(*s->Player("id' OR '1'='1"));
}

TEST_P(ScoreStoreTest, MigratesFromThePreviousSchema) {
  {
    // The inner block closes the version 1 store before a row is written past it and the database
    // is opened again.
    auto v1 = Open(1);
    ASSERT_TRUE(v1);
    EXPECT_EQ(v1->SchemaVersion(), 1);
  }
  // The statement names no race counters, so the upgrade has to give this row values for them; the
  // test expects 0 wins.
  Raw("INSERT INTO players (id_user, name, avatar, country, score, score_at, updated_at)"
      " VALUES ('old', 'Old Timer', 'Null', 'VN', 900, 1, 1)");
  auto s = Open();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->SchemaVersion(), LatestSchemaVersion());
  auto old = s->Player("old");
  ASSERT_TRUE(old && *old);
  EXPECT_EQ((*old)->score, 900);
  EXPECT_EQ((*old)->win, 0);
  // The upgraded row takes posts like any other: 0 + 2 wins put it among the racers, and 100 does
  // not lower the 900.
  ASSERT_TRUE(s->ApplyPosts(std::vector{P("old", "Old Timer", 100, "VN", 2)}));
  EXPECT_EQ(Names(s->TopRacers(30)), "Old Timer=2 ");
  // Opening again applies nothing twice.
  s.reset();
  EXPECT_TRUE(Open());
}

// Which top lists a commit reports changed, with lists of two rows: SQLite names exactly
// those a post enters, leaves or changes within. PostgreSQL names the post's own country
// and, for race counters, the racers (a moved player's old country is left to the reused
// replies' time).
TEST_P(ScoreStoreTest, ReportsTheTopListsACommitChanged) {
  auto s = Open();
  ASSERT_TRUE(s);
  // With two rows per list, VN shows Ann and Bo with Cy just below, DE shows Di alone, and Ann is
  // the only racer.
  ASSERT_TRUE(s->ApplyPosts(std::vector{P("a", "Ann", 500, "VN", 1), P("b", "Bo", 400, "VN"),
                                        P("c", "Cy", 300, "VN"), P("d", "Di", 100, "DE")}));
  struct Step {
    const char* what;
    ScorePost post;
    std::vector<std::string> countries;
    bool racers;
  };
  // Each expectation depends on the steps before it. Cy at 350 stays under Bo's 400, and at 450
  // takes second place from Bo. Moving Cy to DE then changes both lists: Bo returns to VN's second
  // row and Cy goes ahead of Di. Flo's loss makes a second racer, so Ed, with no win and two
  // losses, finds both rows taken.
  const Step steps[] = {
      {"a new best below the second row", P("c", "Cy", 350, "VN"), {}, false},
      {"a new best into the first two", P("c", "Cy", 450, "VN"), {"VN"}, false},
      {"a new name inside the list (a racer: fewer than two)",
       P("a", "Ann B", 500, "VN"),
       {"VN"},
       true},
      {"a lower score changes nothing", P("d", "Di", 50, "DE"), {}, false},
      {"a moved player leaves one list and enters another",
       P("c", "Cy", 450, "DE"),
       {"VN", "DE"},
       false},
      {"a new player below the second row", P("e", "Ed", 10, "VN"), {}, false},
      {"a new racer while there are fewer than two", P("f", "Flo", 5, "VN", 0, 1), {}, true},
      {"two losses of a new racer: behind the first two", P("e", "Ed", 10, "VN", 0, 2), {}, false},
  };
  bool exact = kind_ == std::string("sqlite");
  for (const Step& st : steps) {
    ListChanges changes;
    // The caller sets how many rows of a list count before the commit. A new ListChanges for each
    // step keeps earlier reports out of the check.
    changes.depth = 2;
    ASSERT_TRUE(s->ApplyPosts(std::vector{st.post}, &changes)) << st.what;
    auto reported = [&](const std::string& c) {
      return std::find(changes.countries.begin(), changes.countries.end(), c) !=
             changes.countries.end();
    };
    // PostgreSQL is held to its looser rule: the post's own country must be named even if its
    // first two rows stay the same, further countries are allowed, and racers is set exactly when
    // the post carries a counter.
    if (!exact) {
      EXPECT_TRUE(reported(st.post.country)) << st.what;
      EXPECT_EQ(changes.racers, st.post.win + st.post.lose + st.post.fail > 0) << st.what;
      continue;
    }
    for (const std::string& c : st.countries)
      EXPECT_TRUE(reported(c)) << st.what << ": " << c << " is not reported";
    // With each expected country found above, an equal count leaves no room for an extra one.
    EXPECT_EQ(changes.countries.size(), st.countries.size()) << st.what;
    EXPECT_EQ(changes.racers, st.racers) << st.what;
  }
  EXPECT_EQ(Names(s->TopCountry("VN", 2)), "Ann B=500 Bo=400 ");
  EXPECT_EQ(Names(s->TopCountry("DE", 2)), "Cy=450 Di=100 ");
}

// A fresh SQLite file gets small pages (a post's pages go whole into the log); a file made
// with SQLite's default pages keeps them and is used as before.
TEST(SqliteStore, AFreshFileGetsSmallPagesAndAnOlderOneKeepsItsOwn) {
  std::string pattern = (std::filesystem::temp_directory_path() / "tz-pages-XXXXXX").string();
  ASSERT_TRUE(::mkdtemp(pattern.data()));
  std::filesystem::path dir = pattern;
  // Reads the page size through a plain connection of its own, so the answer comes from the file
  // and not from the store. A failed query gives 0, which matches neither expected size.
  auto pageSize = [](const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &q, nullptr);
    int size = sqlite3_step(q) == SQLITE_ROW ? sqlite3_column_int(q, 0) : 0;
    sqlite3_finalize(q);
    sqlite3_close(db);
    return size;
  };
  std::string error;
  {
    // The block ends the store's life before the page size is read from its file.
    auto s = OpenSqliteStore((dir / "fresh.sqlite3").string(), error, 1);
    ASSERT_TRUE(s) << error;
    ASSERT_TRUE(s->ApplyPosts(std::vector{P("a", "Ann", 500)}));
  }
  EXPECT_EQ(pageSize(dir / "fresh.sqlite3"), 2048);
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "older.sqlite3").c_str(), &db), SQLITE_OK);
    // The size must be set before the switch to WAL: that switch writes the file's first page, and
    // SQLite does not change the page size of a database in WAL mode. The store therefore finds a
    // file already fixed at 4096.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA page_size=4096; PRAGMA journal_mode=WAL;", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    auto s = OpenSqliteStore((dir / "older.sqlite3").string(), error, 1);
    ASSERT_TRUE(s) << error;
    ASSERT_TRUE(s->ApplyPosts(std::vector{P("a", "Ann", 500), P("b", "Bo", 700)}));
    EXPECT_EQ(Names(s->TopCountry("VN", 30)), "Bo=700 Ann=500 ");
  }
  EXPECT_EQ(pageSize(dir / "older.sqlite3"), 4096);
  std::filesystem::remove_all(dir);
}

// The last argument turns the parameter into the end of the test name, as in
// Stores/ScoreStoreTest.StoresHostileTextExactly/sqlite, so a failure names its store. Such names
// may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Stores, ScoreStoreTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace tz::score
