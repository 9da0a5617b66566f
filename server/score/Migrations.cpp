/*
 * Holds the schema steps as a constant table and hands it out as a span. Each step carries its
 * statements twice: SQLite's INTEGER holds 64 bits, while PostgreSQL's holds 32, hence BIGINT
 * there. The entries must stay in ascending version order, since the newest version is read from
 * the last one. Players stored before step 2 get zero race counters and so stay out of its partial
 * index until a counter rises.
 */
#include "server/score/Migrations.h"

#include <array>

namespace tz::score {

namespace {

// Step 1: players and the country top list. Step 2: the two-player race counters and the
// racers' top list. Each list is read from an index in its order, never by a scan.
constexpr std::array kMigrations = {
    Migration{1, "players and the country top list",
              "CREATE TABLE players ("
              " id_user TEXT PRIMARY KEY, name TEXT NOT NULL, avatar TEXT NOT NULL,"
              " country TEXT NOT NULL, score INTEGER NOT NULL, score_at INTEGER NOT NULL,"
              " updated_at INTEGER NOT NULL);"
              "CREATE INDEX players_country_top ON players (country, score DESC, score_at);",
              "CREATE TABLE players ("
              " id_user TEXT PRIMARY KEY, name TEXT NOT NULL, avatar TEXT NOT NULL,"
              " country TEXT NOT NULL, score BIGINT NOT NULL, score_at BIGINT NOT NULL,"
              " updated_at BIGINT NOT NULL);"
              "CREATE INDEX players_country_top ON players (country, score DESC, score_at);"},
    Migration{2, "two-player race counters and the racers' top list",
              "ALTER TABLE players ADD COLUMN win INTEGER NOT NULL DEFAULT 0;"
              "ALTER TABLE players ADD COLUMN lose INTEGER NOT NULL DEFAULT 0;"
              "ALTER TABLE players ADD COLUMN fail INTEGER NOT NULL DEFAULT 0;"
              "CREATE INDEX players_racers_top ON players (win DESC, lose, id_user)"
              " WHERE win + lose + fail > 0;",
              "ALTER TABLE players ADD COLUMN win BIGINT NOT NULL DEFAULT 0;"
              "ALTER TABLE players ADD COLUMN lose BIGINT NOT NULL DEFAULT 0;"
              "ALTER TABLE players ADD COLUMN fail BIGINT NOT NULL DEFAULT 0;"
              "CREATE INDEX players_racers_top ON players (win DESC, lose, id_user)"
              " WHERE win + lose + fail > 0;"},
};

}  // namespace

std::span<const Migration> Migrations() { return kMigrations; }

}  // namespace tz::score

#include "server/score/ScoreStore.h"

// Takes the last table entry, now 2, so a step appended to the table raises it without a change
// here. back() needs a table that is not empty.
int tz::score::LatestSchemaVersion() { return tz::score::Migrations().back().version; }
