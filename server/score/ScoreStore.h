// The score service's database: one schema, two back ends (SQLite, PostgreSQL). A store is
// used by many threads at once: every call takes a connection of its own for its duration.
#pragma once
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "server/score/ScoreTypes.h"

namespace tz::score {

class ScoreStore {
 public:
  virtual ~ScoreStore() = default;

  // Stores every post in one transaction and returns once it is durable (committed and
  // flushed); false when nothing of it was stored. A player's row keeps the best score of
  // all posts, takes the latest name, picture and country, and adds up the race counters.
  // `changes`, when given, receives the lists the commit changed (never fewer than did).
  virtual bool ApplyPosts(std::span<const ScorePost> posts, ListChanges* changes = nullptr) = 0;
  // Best first, at most `limit` rows: by score, then the earlier to reach it.
  virtual std::optional<std::vector<ListRow>> TopCountry(const std::string& country, int limit) = 0;
  // Racers (players with any race counted), by wins, then fewer losses; value = wins.
  virtual std::optional<std::vector<ListRow>> TopRacers(int limit) = 0;
  // The stored player, if any; the outer optional is empty on a database error.
  virtual std::optional<std::optional<PlayerRow>> Player(const std::string& idUser) = 0;
  // Every player, for filling the shared live lists (Redis) in pages of `pageSize` after
  // `afterId` (ids in ascending order).
  virtual std::optional<std::vector<PlayerRow>> PlayersAfter(const std::string& afterId,
                                                             int pageSize) = 0;
  // A trivial query, for the health check.
  virtual bool Ping() = 0;
  // The schema version now in the database.
  virtual int SchemaVersion() = 0;
  virtual const char* kind() const = 0;
};

// Opens (creating when needed) the SQLite file at `path` in WAL mode and applies the
// migrations up to `targetVersion` (0: all). `readers`: connections kept for the reading
// calls. Empty with `error` set when the file cannot be opened or migrated.
// `fsyncEachCommit` false (synchronous=NORMAL): a commit is in the operating system before
// the call returns, so it survives a crash of the service but not of the machine.
// `logBoundMiB`: the write-ahead log is copied into the file and started over once it
// passes this size, under a load that never pauses (see WalCheckpointer).
std::unique_ptr<ScoreStore> OpenSqliteStore(const std::string& path, std::string& error,
                                            int readers = 8, int targetVersion = 0,
                                            bool fsyncEachCommit = false, int logBoundMiB = 2048);
// Connects to PostgreSQL (`conninfo`: a postgresql:// address or key=value settings) and
// applies the migrations, several instances starting at once included.
std::unique_ptr<ScoreStore> OpenPostgresStore(const std::string& conninfo, std::string& error,
                                              int readers = 8, int targetVersion = 0);

// The newest schema version the migrations reach.
int LatestSchemaVersion();

}  // namespace tz::score
