// The PostgreSQL store: the same schema and statements as the SQLite one, over libpq. One
// writing connection and a pool of reading ones, each with its statements prepared; a
// connection that broke is reset and prepared again on its next use.
#include <libpq-fe.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "server/common/JsonLog.h"
#include "server/score/Migrations.h"
#include "server/score/PostgresLibrary.h"
#include "server/score/ScoreStore.h"
#include "server/score/SqlText.h"

namespace tz::score {

namespace {

// The library's functions; only called once OpenPostgresStore has found them.
const PostgresLibrary& Pq() { return *PostgresLibrary::Get(nullptr); }

// libpq allocates a result for failed commands too, so each one has to be cleared. Values read
// from it point into it and end with it.
struct ResultDeleter {
  void operator()(PGresult* r) const { Pq().clear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// A statement to prepare. It holds bare pointers, so the text must outlive every Ready call that
// may prepare it again.
struct Named {
  const char* name;
  const char* text;
  int params;
};

// One libpq connection, opened by the first Ready rather than by the constructor. Exec and Run
// expect a Ready that succeeded before them. It has no lock of its own: the store guards the
// writer with writeMutex_ and lends each reader to one caller at a time.
class Connection {
 public:
  explicit Connection(std::string conninfo) : conninfo_(std::move(conninfo)) {}
  ~Connection() { Pq().finish(c_); }

  // Connected, with every statement prepared; false (and `error`) when not possible now.
  bool Ready(const std::vector<Named>& statements, std::string& error) {
    if (!c_) {
      c_ = Pq().connectdb(conninfo_.c_str());
      // Prepared statements belong to the server session, so a new session starts with none and
      // the names noted for the old one must go.
      prepared_.clear();
    } else if (Pq().status(c_) != CONNECTION_OK) {
      Pq().reset(c_);
      prepared_.clear();
    }
    if (Pq().status(c_) != CONNECTION_OK) {
      error = Pq().errorMessage(c_);
      return false;
    }
    // The service's own messages are enough; the server's notices would go to stderr.
    Pq().setNoticeProcessor(
        c_, [](void*, const char*) {}, nullptr);
    for (const Named& n : statements) {
      // Lets Ready be called before each use at little cost, and lets a later call add statements
      // to an open connection, as Open does after migrating.
      if (prepared_.count(n.name)) continue;
      Result r(Pq().prepare(c_, n.name, n.text, n.params, nullptr));
      if (Pq().resultStatus(r.get()) != PGRES_COMMAND_OK) {
        error = Pq().resultErrorMessage(r.get());
        return false;
      }
      prepared_.insert(n.name);
    }
    return true;
  }

  // PQexec accepts several statements separated by ';', which the migration steps rely on.
  Result Exec(const char* text) { return Result(Pq().exec(c_, text)); }
  // Sends the parameters as text and asks for text back. The pointers lead into the caller's
  // strings, which therefore have to live until the call returns.
  Result Run(const char* name, const std::vector<std::string>& params) {
    std::vector<const char*> values;
    std::vector<int> lengths;
    for (const auto& p : params) {
      values.push_back(p.c_str());
      lengths.push_back(static_cast<int>(p.size()));
    }
    return Result(Pq().execPrepared(c_, name, static_cast<int>(params.size()), values.data(),
                                    lengths.data(), nullptr, 0));
  }
  PGconn* get() const { return c_; }

 private:
  std::string conninfo_;
  PGconn* c_ = nullptr;
  std::set<std::string> prepared_;
};

// A SELECT answers PGRES_TUPLES_OK even with no rows, other commands PGRES_COMMAND_OK. A null
// result reads as a fatal error, so it counts as failed.
bool CommandOk(const Result& r) {
  auto s = Pq().resultStatus(r.get());
  return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
}

std::string Text(const Result& r, int row, int col) {
  return std::string(Pq().getvalue(r.get(), row, col), Pq().getlength(r.get(), row, col));
}
int64_t Int(const Result& r, int row, int col) {
  return std::strtoll(Pq().getvalue(r.get(), row, col), nullptr, 10);
}

const std::vector<Named>& ReaderStatements() {
  static const std::vector<Named> s = {{"top_country", sql::kTopCountry, 2},
                                       {"top_racers", sql::kTopRacers, 1},
                                       {"player", sql::kPlayer, 1},
                                       {"players_after", sql::kPlayersAfter, 2}};
  return s;
}

// Writes go through writer_ one transaction at a time; reads borrow a connection from the pool, so
// they do not wait for writeMutex_.
class PostgresStore final : public ScoreStore {
 public:
  explicit PostgresStore(std::string conninfo) : conninfo_(std::move(conninfo)) {}

  // The order matters: connect, migrate, then prepare, because PostgreSQL checks the tables and
  // columns when it prepares a statement. Pool connections are only created here and connect on
  // their first use. Below schema version 2 both statement lists stay empty, and posts and queries
  // then report failure.
  bool Open(int readers, int target, std::string& error) {
    writer_ = std::make_unique<Connection>(conninfo_);
    if (!writer_->Ready({}, error)) return false;
    if (!Migrate(target, error)) return false;
    // Kept in a member because writerStatements_ points into it; changing it later would leave
    // that pointer dangling.
    upsert_ = std::string(sql::kUpsertHead) + sql::kUpsertBestPostgres;
    if (version_ >= 2) writerStatements_ = {{"upsert", upsert_.c_str(), 9}};
    // Prepared now that the schema exists.
    if (!writer_->Ready(writerStatements_, error)) return false;
    if (version_ >= 2) readerStatements_ = ReaderStatements();
    // At least one reader, since Acquire would wait forever on an empty pool.
    for (int i = 0; i < std::max(1, readers); ++i) {
      pool_.push_back(std::make_unique<Connection>(conninfo_));
      free_.push_back(pool_.back().get());
    }
    return true;
  }

  // The lists reported changed are those of every post's country (a player moving away
  // from a country leaves its reused replies after their time) and the racers' when a
  // post carries race counters.
  bool ApplyPosts(std::span<const ScorePost> posts, ListChanges* changes) override {
    std::lock_guard lock(writeMutex_);
    std::string error;
    if (writerStatements_.empty()) return false;
    if (!writer_->Ready(writerStatements_, error)) return Fail("connect", error);
    if (!CommandOk(writer_->Exec("BEGIN"))) return Fail("begin", Pq().errorMessage(writer_->get()));
    for (const ScorePost& p : posts) {
      Result r =
          writer_->Run("upsert", {p.idUser, p.name, p.avatar, p.country, std::to_string(p.score),
                                  std::to_string(p.atMs), std::to_string(p.win),
                                  std::to_string(p.lose), std::to_string(p.fail)});
      // Each upsert has to be checked: COMMIT in a failed transaction rolls back but still answers
      // PGRES_COMMAND_OK.
      if (!CommandOk(r)) {
        std::string why = Pq().resultErrorMessage(r.get());
        // Ends the failed transaction; until then the server would refuse the next batch's
        // commands on this connection.
        writer_->Exec("ROLLBACK");
        return Fail("upsert", why);
      }
    }
    // COMMIT returns once the server has flushed the commit (synchronous_commit on).
    Result c = writer_->Exec("COMMIT");
    if (!CommandOk(c)) return Fail("commit", Pq().resultErrorMessage(c.get()));
    // Filled only after the commit, so a failed batch reports no changes. Each country is added
    // once: posts from DE, FR, DE give DE, FR.
    if (changes) {
      for (const ScorePost& p : posts) {
        if (std::find(changes->countries.begin(), changes->countries.end(), p.country) ==
            changes->countries.end())
          changes->countries.push_back(p.country);
        changes->racers = changes->racers || p.win + p.lose + p.fail > 0;
      }
    }
    return true;
  }

  std::optional<std::vector<ListRow>> TopCountry(const std::string& country, int limit) override {
    return Rows("top_country", {country, std::to_string(limit)});
  }
  std::optional<std::vector<ListRow>> TopRacers(int limit) override {
    return Rows("top_racers", {std::to_string(limit)});
  }
  // The outer optional is empty when the query failed, the inner one when it worked but found no
  // player.
  std::optional<std::optional<PlayerRow>> Player(const std::string& idUser) override {
    auto rows = Players("player", {idUser});
    if (!rows) return std::nullopt;
    if (rows->empty()) return std::optional<PlayerRow>{};
    return std::optional<PlayerRow>{rows->front()};
  }
  std::optional<std::vector<PlayerRow>> PlayersAfter(const std::string& afterId,
                                                     int pageSize) override {
    return Players("players_after", {afterId, std::to_string(pageSize)});
  }
  // Ready comes first, so a ping also repairs a broken connection. It borrows from the same pool
  // as the queries and waits while all readers are in use.
  bool Ping() override {
    Lease l = Acquire();
    std::string error;
    if (!l.c->Ready(readerStatements_, error)) return false;
    return CommandOk(l.c->Exec("SELECT 1"));
  }
  int SchemaVersion() override { return version_; }
  const char* kind() const override { return "postgresql"; }

 private:
  // Returns its connection when it goes out of scope, on early returns too. It must not be copied,
  // or the connection would enter free_ twice and serve two callers at once.
  struct Lease {
    PostgresStore* store;
    Connection* c;
    ~Lease() { store->Release(c); }
  };
  Lease Acquire() {
    std::unique_lock lock(poolMutex_);
    poolCv_.wait(lock, [&] { return !free_.empty(); });
    // Takes the one returned last, so under light load the same few connections are reused and the
    // others may never be opened.
    Connection* c = free_.back();
    free_.pop_back();
    return Lease{this, c};
  }
  void Release(Connection* c) {
    {
      std::lock_guard lock(poolMutex_);
      free_.push_back(c);
    }
    poolCv_.notify_one();
  }

  // The returned result is held in client memory, apart from the connection, so the lease can end
  // here before the caller reads the rows.
  std::optional<Result> Query(const char* name, const std::vector<std::string>& params) {
    if (readerStatements_.empty()) return std::nullopt;
    Lease l = Acquire();
    std::string error;
    if (!l.c->Ready(readerStatements_, error)) {
      Fail("connect", error);
      return std::nullopt;
    }
    Result r = l.c->Run(name, params);
    if (!CommandOk(r)) {
      Fail(name, Pq().resultErrorMessage(r.get()));
      return std::nullopt;
    }
    return r;
  }

  std::optional<std::vector<ListRow>> Rows(const char* name,
                                           const std::vector<std::string>& params) {
    auto r = Query(name, params);
    if (!r) return std::nullopt;
    std::vector<ListRow> rows;
    // Columns are read by position, so the statement's select list and the fields of ListRow must
    // keep the same order.
    for (int i = 0; i < Pq().ntuples(r->get()); ++i)
      rows.push_back({Text(*r, i, 0), Text(*r, i, 1), Int(*r, i, 2)});
    return rows;
  }

  std::optional<std::vector<PlayerRow>> Players(const char* name,
                                                const std::vector<std::string>& params) {
    auto r = Query(name, params);
    if (!r) return std::nullopt;
    std::vector<PlayerRow> rows;
    for (int i = 0; i < Pq().ntuples(r->get()); ++i)
      rows.push_back({Text(*r, i, 0), Text(*r, i, 1), Text(*r, i, 2), Text(*r, i, 3), Int(*r, i, 4),
                      Int(*r, i, 5), Int(*r, i, 6), Int(*r, i, 7)});
    return rows;
  }

  // Always returns false, so a caller can log and give up in one statement.
  bool Fail(const char* step, const std::string& why) {
    server::LogEvent(server::LogLevel::Error, "db_error",
                     {{"store", "postgresql"}, {"step", step}, {"error", why}});
    return false;
  }

  // Runs each step in its own transaction, so a failure keeps the steps before it. A target of 0
  // or less takes them all; target 1 stops before step 2 and leaves version_ at 1.
  bool Migrate(int target, std::string& error) {
    auto run = [&](const char* text) {
      Result r = writer_->Exec(text);
      if (CommandOk(r)) return true;
      error = Pq().resultErrorMessage(r.get());
      return false;
    };
    for (const Migration& m : Migrations()) {
      if (target > 0 && m.version > target) break;
      // The advisory lock makes instances that start together take the steps one by one.
      if (!run("BEGIN") || !run("SELECT pg_advisory_xact_lock(7270013)") ||
          !run("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY,"
               " applied_at TIMESTAMPTZ NOT NULL DEFAULT now())")) {
        // Goes around run, which would overwrite the error being reported if the rollback failed
        // too.
        writer_->Exec("ROLLBACK");
        return false;
      }
      // Asked only once the lock is held: an instance that waited then sees the row the first one
      // committed and skips the step.
      std::string has =
          "SELECT 1 FROM schema_migrations WHERE version = " + std::to_string(m.version);
      Result r = writer_->Exec(has.c_str());
      if (!CommandOk(r)) {
        error = Pq().resultErrorMessage(r.get());
        writer_->Exec("ROLLBACK");
        return false;
      }
      if (Pq().ntuples(r.get()) == 0) {
        std::string record =
            "INSERT INTO schema_migrations (version) VALUES (" + std::to_string(m.version) + ")";
        if (!run(m.postgres) || !run(record.c_str())) {
          std::string why = error;
          writer_->Exec("ROLLBACK");
          error = "migration " + std::to_string(m.version) + ": " + why;
          return false;
        }
        server::LogEvent(server::LogLevel::Info, "migration_applied",
                         {{"store", "postgresql"}, {"version", m.version}, {"what", m.what}});
      }
      // Also releases the advisory lock, which lasts as long as its transaction. version_ moves on
      // for steps found already recorded as well.
      if (!run("COMMIT")) return false;
      version_ = m.version;
    }
    return true;
  }

  std::string conninfo_;
  std::unique_ptr<Connection> writer_;
  std::string upsert_;
  std::vector<Named> writerStatements_, readerStatements_;
  std::mutex writeMutex_;
  std::vector<std::unique_ptr<Connection>> pool_;
  // Borrowed pointers to the pool_ connections not on lease, guarded by poolMutex_.
  std::vector<Connection*> free_;
  std::mutex poolMutex_;
  std::condition_variable poolCv_;
  // Written only while Open runs, before the store is handed out, so later reads need no lock.
  int version_ = 0;
};

}  // namespace

// The library is looked up first because Pq() dereferences the table without a check. On failure
// it returns null with the reason in error, and the partly opened store closes its connections as
// it is destroyed.
std::unique_ptr<ScoreStore> OpenPostgresStore(const std::string& conninfo, std::string& error,
                                              int readers, int targetVersion) {
  error.clear();
  if (!PostgresLibrary::Get(&error)) return nullptr;
  auto store = std::make_unique<PostgresStore>(conninfo);
  if (!store->Open(readers, targetVersion, error)) return nullptr;
  return store;
}

}  // namespace tz::score
