// The SQLite store: one file in WAL mode, one writing connection, a pool of reading ones.
// Commits use synchronous=NORMAL (in the operating system before the service answers: a
// killed service loses nothing) or FULL (on the disk before it answers: a power loss loses
// nothing either).
#include <sqlite3.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/common/JsonLog.h"
#include "server/score/Migrations.h"
#include "server/score/ScoreStore.h"
#include "server/score/SqlText.h"
#include "server/score/WalCheckpointer.h"

namespace tz::score {

namespace {

// One prepared statement; reset after every use.
class Statement {
 public:
  Statement() = default;
  Statement(sqlite3* db, const std::string& text, std::string& error) {
    if (sqlite3_prepare_v3(db, text.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s_, nullptr) !=
        SQLITE_OK)
      error = sqlite3_errmsg(db);
  }
  Statement(Statement&& o) noexcept : s_(o.s_) { o.s_ = nullptr; }
  Statement& operator=(Statement&& o) noexcept {
    std::swap(s_, o.s_);
    return *this;
  }
  ~Statement() { sqlite3_finalize(s_); }
  sqlite3_stmt* get() const { return s_; }
  // Binds by the parameter's name ("$1"), so a text may use one parameter twice.
  void Bind(const char* name, const std::string& v) {
    sqlite3_bind_text(s_, sqlite3_bind_parameter_index(s_, name), v.data(),
                      static_cast<int>(v.size()), SQLITE_TRANSIENT);
  }
  void Bind(const char* name, int64_t v) {
    sqlite3_bind_int64(s_, sqlite3_bind_parameter_index(s_, name), v);
  }
  void Reset() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }

 private:
  sqlite3_stmt* s_ = nullptr;
};

std::string Column(sqlite3_stmt* s, int i) {
  const unsigned char* t = sqlite3_column_text(s, i);
  return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(s, i))
           : std::string();
}

bool Exec(sqlite3* db, const std::string& text, std::string& error) {
  char* msg = nullptr;
  if (sqlite3_exec(db, text.c_str(), nullptr, nullptr, &msg) == SQLITE_OK) return true;
  error = msg ? msg : "sqlite error";
  sqlite3_free(msg);
  return false;
}

// Pages of the file are read through a memory map instead of a copy per read (pages still
// in the log are read from it as before). Debian's SQLite caps the map at 2 GiB.
constexpr const char* kMapFile = " PRAGMA mmap_size=2147418112;";

sqlite3* OpenConnection(const std::string& path, bool readOnly, std::string& error) {
  sqlite3* db = nullptr;
  // Readers open the file read-write (WAL readers update the shared index) but refuse writes.
  int flags = SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    error = db ? sqlite3_errmsg(db) : "cannot open the database";
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 5000);
  sqlite3_extended_result_codes(db, 1);
  if (readOnly &&
      !Exec(db, std::string("PRAGMA query_only=1; PRAGMA cache_size=-32768;") + kMapFile, error)) {
    sqlite3_close(db);
    return nullptr;
  }
  return db;
}

struct Reader {
  sqlite3* db = nullptr;
  Statement topCountry, topRacers, player, playersAfter;
};

class SqliteStore final : public ScoreStore {
 public:
  ~SqliteStore() override {
    checkpointer_.reset();
    for (auto& r : readers_) {
      r.topCountry = {};
      r.topRacers = {};
      r.player = {};
      r.playersAfter = {};
      sqlite3_close(r.db);
    }
    upsert_ = {};
    stored_ = {};
    countryFloor_ = {};
    racersFloor_ = {};
    setProfile_ = {};
    setCounters_ = {};
    setBest_ = {};
    begin_ = {};
    commit_ = {};
    rollback_ = {};
    sqlite3_close(writer_);
  }

  // `logBoundMiB`: see WalCheckpointer.
  bool Open(const std::string& path, int readers, int target, bool fsyncEachCommit, int logBoundMiB,
            std::string& error) {
    writer_ = OpenConnection(path, false, error);
    if (!writer_) return false;
    // WAL: readers never wait for the writer. FULL: a commit is flushed before it returns;
    // NORMAL: the WAL is flushed at checkpoints only.
    // A fresh file gets 2 KiB pages: a post changes about three pages (its row and its two
    // places in the country list's index), and each goes whole into the log, so smaller pages
    // halve what a post writes to the disk. (1 KiB pages cost the writer more time than they
    // save: more levels and splits.) A file that exists keeps its page size.
    if (!Exec(writer_, "PRAGMA page_size=2048", error)) return false;
    std::string pragmas = std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=") +
                          (fsyncEachCommit ? "FULL;" : "NORMAL;") +
                          // A small page cache: a transaction that splits a page ends by
                          // sweeping the whole cache (SQLite moves a split's pages through
                          // a spare page number far above the file's end, and a commit drops
                          // what lies above the end), which took 15 % of the writer's time
                          // with 64 MiB. Reads outside a transaction, and the readers, take
                          // the pages from the memory map instead.
                          " PRAGMA cache_size=-4096;"
                          // Debian's SQLite zeroes deleted content; a moved index entry of a
                          // score is nothing to hide, and zeroing it costs the writer time.
                          " PRAGMA secure_delete=OFF;" +
                          kMapFile;
    if (!Exec(writer_, pragmas, error)) return false;
    if (!Migrate(target, error)) return false;
    // The bound in pages of the log: a page and its 24-byte frame header each.
    int64_t pageSize = 4096;
    {
      Statement q(writer_, "PRAGMA page_size", error);
      if (!error.empty()) return false;
      if (sqlite3_step(q.get()) == SQLITE_ROW) pageSize = sqlite3_column_int64(q.get(), 0);
    }
    int64_t frameBytes = pageSize + 24;
    int logBoundPages = static_cast<int>(
        std::clamp<int64_t>(logBoundMiB * int64_t{1 << 20} / frameBytes, 8, int64_t{1} << 28));
    // Checkpoints run beside the writer, not inside its commits. A log started over keeps
    // its file, so the next cycle writes over pages the operating system holds (cutting it
    // back and growing it again cost the writer a page allocation per page); only a log that
    // grew past the longest the writer lets it grow is cut back.
    if (!Exec(writer_,
              "PRAGMA journal_size_limit=" +
                  std::to_string((int64_t{logBoundPages} * 3 / 2 + 1024) * frameBytes),
              error))
      return false;
    checkpointer_ =
        WalCheckpointer::Start(path, fsyncEachCommit, kPagesPerCheckpoint, logBoundPages, error);
    if (!checkpointer_) return false;
    // Replaces SQLite's own checkpoint after commits.
    sqlite3_wal_hook(
        writer_,
        [](void* self, sqlite3*, const char*, int pages) {
          static_cast<SqliteStore*>(self)->checkpointer_->Committed(pages);
          return SQLITE_OK;
        },
        this);
    std::string upsert = std::string(sql::kUpsertHead) + sql::kUpsertBestSqlite;
    if (SchemaVersion() >= 2) {
      upsert_ = Statement(writer_, upsert, error);
      stored_ = Statement(writer_,
                          "SELECT name, avatar, country, score, rowid, win, lose, fail FROM players"
                          " WHERE id_user = $1",
                          error);
      // The depth-th row of a list: a row at or above it is shown by some reply.
      countryFloor_ = Statement(writer_,
                                "SELECT score FROM players WHERE country = $1"
                                " ORDER BY score DESC, score_at LIMIT 1 OFFSET $2",
                                error);
      racersFloor_ = Statement(writer_,
                               "SELECT win, lose FROM players WHERE win + lose + fail > 0"
                               " ORDER BY win DESC, lose, id_user LIMIT 1 OFFSET $1",
                               error);
      // Only the columns a post changes: an index whose columns a statement does not set
      // is left alone, and the row is not written at all when nothing changes.
      setProfile_ = Statement(writer_,
                              "UPDATE players SET name = $2, avatar = $3, updated_at = $6"
                              " WHERE rowid = $10",
                              error);
      // Race counters with no new best score and no new country leave the country list's
      // index alone.
      setCounters_ = Statement(writer_,
                               "UPDATE players SET name = $2, avatar = $3, updated_at = $6,"
                               " win = win + $7, lose = lose + $8, fail = fail + $9"
                               " WHERE rowid = $10",
                               error);
      setBest_ = Statement(writer_,
                           "UPDATE players SET name = $2, avatar = $3, country = $4,"
                           " score = MAX(score, $5), score_at = CASE WHEN $5 > score THEN $6"
                           " ELSE score_at END, updated_at = $6 WHERE rowid = $10",
                           error);
      if (!error.empty()) return false;
    }
    begin_ = Statement(writer_, "BEGIN IMMEDIATE", error);
    commit_ = Statement(writer_, "COMMIT", error);
    rollback_ = Statement(writer_, "ROLLBACK", error);
    if (!error.empty()) return false;
    readers_.resize(std::max(1, readers));
    for (auto& r : readers_) {
      r.db = OpenConnection(path, true, error);
      if (!r.db) return false;
      if (SchemaVersion() >= 2) {
        r.topCountry = Statement(r.db, sql::kTopCountry, error);
        r.topRacers = Statement(r.db, sql::kTopRacers, error);
        r.player = Statement(r.db, sql::kPlayer, error);
        r.playersAfter = Statement(r.db, sql::kPlayersAfter, error);
        if (!error.empty()) return false;
      }
      free_.push_back(&r);
    }
    return true;
  }

  bool ApplyPosts(std::span<const ScorePost> posts, ListChanges* changes) override {
    std::lock_guard lock(writeMutex_);
    if (!upsert_.get()) return false;
    // A batch whose changes nobody asks for is not followed: the kept floors are dropped.
    if (!changes || changes->depth != floorDepth_) {
      floors_.clear();
      racersFloor_known_ = false;
      floorDepth_ = changes ? changes->depth : 0;
    }
    if (!Step(begin_)) return Fail("begin");
    for (const ScorePost& p : posts) {
      Stored old;
      if (!ReadStored(p.idUser, old)) return Abandon("read");
      Statement* write = WriteFor(p, old);
      if (write == &unchanged_) continue;
      if (changes && !NoteChanges(p, old, *changes)) return Abandon("read");
      int64_t rowid = old.rowid;
      Statement& w = *write;
      w.Bind("$2", p.name);
      w.Bind("$3", p.avatar);
      w.Bind("$6", p.atMs);
      if (write == &setBest_ || write == &upsert_) {
        w.Bind("$4", p.country);
        w.Bind("$5", p.score);
      }
      if (write == &setCounters_ || write == &upsert_) {
        w.Bind("$7", int64_t{p.win});
        w.Bind("$8", int64_t{p.lose});
        w.Bind("$9", int64_t{p.fail});
      }
      if (write == &upsert_)
        w.Bind("$1", p.idUser);
      else
        w.Bind("$10", rowid);  // the stored row just read
      if (!Step(w)) return Abandon("upsert");
    }
    if (!Step(commit_)) return Abandon("commit");
    checkpointer_->CatchUpIfLong();  // bounds the log under a load that never pauses
    return true;
  }

  // A player's stored row, as the writer reads it before a post.
  struct Stored {
    bool found = false;
    std::string name, avatar, country;
    int64_t score = 0, rowid = 0, win = 0, lose = 0, fail = 0;
  };

  bool ReadStored(const std::string& idUser, Stored& out) {
    stored_.Bind("$1", idUser);
    int rc = sqlite3_step(stored_.get());
    if (rc == SQLITE_ROW) {
      sqlite3_stmt* q = stored_.get();
      out.found = true;
      out.name = Column(q, 0);
      out.avatar = Column(q, 1);
      out.country = Column(q, 2);
      out.score = sqlite3_column_int64(q, 3);
      out.rowid = sqlite3_column_int64(q, 4);
      out.win = sqlite3_column_int64(q, 5);
      out.lose = sqlite3_column_int64(q, 6);
      out.fail = sqlite3_column_int64(q, 7);
    }
    stored_.Reset();
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
  }

  // The statement that stores `p` over `old`: the whole upsert for a new player or for race
  // counters with a new best score or country, the counters and profile when the score and
  // country stay, the profile and best score when the score rises or the country changes,
  // the profile alone when only it changes, `unchanged_` when the post changes nothing
  // stored (a repeated best score: the row, and its updated_at, stay as they are).
  Statement* WriteFor(const ScorePost& p, const Stored& old) {
    if (!old.found) return &upsert_;
    bool best = p.score > old.score || old.country != p.country;
    if (p.win || p.lose || p.fail) return best ? &upsert_ : &setCounters_;
    bool profile = old.name != p.name || old.avatar != p.avatar;
    return best ? &setBest_ : profile ? &setProfile_ : &unchanged_;
  }

  // Adds to `changes` the lists that `p`, about to change the row `old`, enters, leaves or
  // changes within: the row was or will be among the first `depth` rows of the list. The
  // list's depth-th row is read once and kept until a post changes the list (every post of
  // the file goes through this writer); ties count as inside. False on a read error.
  bool NoteChanges(const ScorePost& p, const Stored& old, ListChanges& changes) {
    auto noted = [&](const std::string& c) {
      return std::find(changes.countries.begin(), changes.countries.end(), c) !=
             changes.countries.end();
    };
    auto countryTop = [&](const std::string& c, int64_t score, bool& in) {
      in = false;
      if (noted(c)) return true;
      auto it = floors_.find(c);
      if (it == floors_.end()) {
        countryFloor_.Bind("$1", c);
        countryFloor_.Bind("$2", int64_t{changes.depth - 1});
        int rc = sqlite3_step(countryFloor_.get());
        std::optional<int64_t> floor;
        if (rc == SQLITE_ROW) floor = sqlite3_column_int64(countryFloor_.get(), 0);
        countryFloor_.Reset();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return false;
        it = floors_.emplace(c, floor).first;
      }
      in = !it->second || score >= *it->second;
      if (in) {
        changes.countries.push_back(c);
        floors_.erase(it);
      }
      return true;
    };
    auto racersTop = [&](int64_t win, int64_t lose, bool& in) {
      in = false;
      if (changes.racers) return true;
      if (!racersFloor_known_) {
        racersFloor_.Bind("$1", int64_t{changes.depth - 1});
        int rc = sqlite3_step(racersFloor_.get());
        racersFloor_value_.reset();
        if (rc == SQLITE_ROW)
          racersFloor_value_ = std::pair{sqlite3_column_int64(racersFloor_.get(), 0),
                                         sqlite3_column_int64(racersFloor_.get(), 1)};
        racersFloor_.Reset();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return false;
        racersFloor_known_ = true;
      }
      const auto& f = racersFloor_value_;
      in = !f || win > f->first || (win == f->first && lose <= f->second);
      if (in) {
        changes.racers = true;
        racersFloor_known_ = false;
      }
      return true;
    };
    bool in = false;
    if (old.found && !countryTop(old.country, old.score, in)) return false;
    if (!countryTop(p.country, old.found ? std::max(old.score, p.score) : p.score, in))
      return false;
    if (old.found && old.win + old.lose + old.fail > 0 && !racersTop(old.win, old.lose, in))
      return false;
    int64_t win = old.win + p.win, lose = old.lose + p.lose, fail = old.fail + p.fail;
    if (win + lose + fail > 0 && !racersTop(win, lose, in)) return false;
    return true;
  }

  // Rolls the batch back; the kept list floors may have been read inside it.
  bool Abandon(const char* what) {
    Step(rollback_);
    floors_.clear();
    racersFloor_known_ = false;
    return Fail(what);
  }

  std::optional<std::vector<ListRow>> TopCountry(const std::string& country, int limit) override {
    auto r = Acquire();
    Statement& s = r.reader->topCountry;
    s.Bind("$1", country);
    s.Bind("$2", int64_t{limit});
    return ReadRows(s);
  }

  std::optional<std::vector<ListRow>> TopRacers(int limit) override {
    auto r = Acquire();
    Statement& s = r.reader->topRacers;
    s.Bind("$1", int64_t{limit});
    return ReadRows(s);
  }

  std::optional<std::optional<PlayerRow>> Player(const std::string& idUser) override {
    auto r = Acquire();
    Statement& s = r.reader->player;
    s.Bind("$1", idUser);
    auto rows = ReadPlayers(s);
    if (!rows) return std::nullopt;
    if (rows->empty()) return std::optional<PlayerRow>{};
    return std::optional<PlayerRow>{rows->front()};
  }

  std::optional<std::vector<PlayerRow>> PlayersAfter(const std::string& afterId,
                                                     int pageSize) override {
    auto r = Acquire();
    Statement& s = r.reader->playersAfter;
    s.Bind("$1", afterId);
    s.Bind("$2", int64_t{pageSize});
    return ReadPlayers(s);
  }

  bool Ping() override {
    auto r = Acquire();
    std::string error;
    return Exec(r.reader->db, "SELECT 1", error);
  }

  int SchemaVersion() override {
    std::lock_guard lock(versionMutex_);
    return version_;
  }

  const char* kind() const override { return "sqlite"; }

 private:
  struct Lease {
    SqliteStore* store;
    Reader* reader;
    ~Lease() { store->Release(reader); }
  };

  Lease Acquire() {
    std::unique_lock lock(poolMutex_);
    poolCv_.wait(lock, [&] { return !free_.empty(); });
    Reader* r = free_.back();
    free_.pop_back();
    return Lease{this, r};
  }
  void Release(Reader* r) {
    {
      std::lock_guard lock(poolMutex_);
      free_.push_back(r);
    }
    poolCv_.notify_one();
  }

  bool Step(Statement& s) {
    int rc = sqlite3_step(s.get());
    s.Reset();
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
  }

  bool Fail(const char* what) {
    server::LogEvent(server::LogLevel::Error, "db_error",
                     {{"store", "sqlite"}, {"step", what}, {"error", sqlite3_errmsg(writer_)}});
    return false;
  }

  std::optional<std::vector<ListRow>> ReadRows(Statement& s) {
    std::vector<ListRow> rows;
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW)
      rows.push_back({Column(s.get(), 0), Column(s.get(), 1), sqlite3_column_int64(s.get(), 2)});
    s.Reset();
    if (rc != SQLITE_DONE) return std::nullopt;
    return rows;
  }

  std::optional<std::vector<PlayerRow>> ReadPlayers(Statement& s) {
    std::vector<PlayerRow> rows;
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
      sqlite3_stmt* q = s.get();
      rows.push_back({Column(q, 0), Column(q, 1), Column(q, 2), Column(q, 3),
                      sqlite3_column_int64(q, 4), sqlite3_column_int64(q, 5),
                      sqlite3_column_int64(q, 6), sqlite3_column_int64(q, 7)});
    }
    s.Reset();
    if (rc != SQLITE_DONE) return std::nullopt;
    return rows;
  }

  bool Migrate(int target, std::string& error) {
    if (!Exec(writer_,
              "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY,"
              " applied_at INTEGER NOT NULL)",
              error))
      return false;
    for (const Migration& m : Migrations()) {
      if (target > 0 && m.version > target) break;
      // BEGIN IMMEDIATE takes the write lock first, so two processes starting on one file
      // apply each step once.
      if (!Exec(writer_, "BEGIN IMMEDIATE", error)) return false;
      Statement has(writer_, "SELECT 1 FROM schema_migrations WHERE version = $1", error);
      if (!error.empty()) return false;
      has.Bind("$1", int64_t{m.version});
      bool done = sqlite3_step(has.get()) == SQLITE_ROW;
      has = {};
      if (!done) {
        std::string record = "INSERT INTO schema_migrations VALUES (" + std::to_string(m.version) +
                             ", CAST(strftime('%s','now') AS INTEGER))";
        if (!Exec(writer_, m.sqlite, error) || !Exec(writer_, record, error)) {
          std::string ignored;
          Exec(writer_, "ROLLBACK", ignored);
          error = "migration " + std::to_string(m.version) + ": " + error;
          return false;
        }
        server::LogEvent(server::LogLevel::Info, "migration_applied",
                         {{"store", "sqlite"}, {"version", m.version}, {"what", m.what}});
      }
      if (!Exec(writer_, "COMMIT", error)) return false;
      version_ = m.version;
    }
    return true;
  }

  // Log pages between checkpoint passes below the bound (8 MiB with 2 KiB pages, 16 MiB with
  // 4 KiB): each flushes the log once. Under a steady post load that gave the writer 12 to
  // 16 % more posts a second than SQLite's own spacing of 1,000 pages (fewer flushes beside
  // its writes), in two pairs of runs on the development machine.
  static constexpr int kPagesPerCheckpoint = 4000;
  sqlite3* writer_ = nullptr;
  std::unique_ptr<WalCheckpointer> checkpointer_;
  std::mutex writeMutex_;
  Statement upsert_, stored_, setProfile_, setCounters_, setBest_, unchanged_, begin_, commit_,
      rollback_;
  Statement countryFloor_, racersFloor_;
  // The depth-th row of each list as last read (writer only); empty: the list is shorter.
  std::unordered_map<std::string, std::optional<int64_t>> floors_;
  bool racersFloor_known_ = false;
  std::optional<std::pair<int64_t, int64_t>> racersFloor_value_;  // (win, lose)
  int floorDepth_ = 0;
  std::vector<Reader> readers_;
  std::vector<Reader*> free_;
  std::mutex poolMutex_;
  std::condition_variable poolCv_;
  std::mutex versionMutex_;
  int version_ = 0;
};

}  // namespace

std::unique_ptr<ScoreStore> OpenSqliteStore(const std::string& path, std::string& error,
                                            int readers, int targetVersion, bool fsyncEachCommit,
                                            int logBoundMiB) {
  auto store = std::make_unique<SqliteStore>();
  error.clear();
  if (!store->Open(path, readers, targetVersion, fsyncEachCommit, std::max(1, logBoundMiB), error))
    return nullptr;
  return store;
}

}  // namespace tz::score
