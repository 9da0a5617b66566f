// The score database's schema as numbered steps. A database records the steps it has taken
// in schema_migrations; at start the service applies the missing ones in order, each in the
// transaction that records it, so a crash never leaves a half step.
#pragma once
#include <span>

namespace tz::score {

struct Migration {
  int version;
  const char* what;
  const char* sqlite;    // statements for SQLite, separated by ';'
  const char* postgres;  // the same step for PostgreSQL
};

std::span<const Migration> Migrations();

}  // namespace tz::score
