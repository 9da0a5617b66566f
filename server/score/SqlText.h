// The statements both stores run, written once where the two dialects agree.
#pragma once

namespace tz::score::sql {

inline constexpr const char* kTopCountry =
    "SELECT name, avatar, score FROM players WHERE country = $1"
    " ORDER BY score DESC, score_at LIMIT $2";
inline constexpr const char* kTopRacers =
    "SELECT name, avatar, win FROM players WHERE win + lose + fail > 0"
    " ORDER BY win DESC, lose, id_user LIMIT $1";
inline constexpr const char* kPlayer =
    "SELECT id_user, name, avatar, country, score, win, lose, fail FROM players"
    " WHERE id_user = $1";
inline constexpr const char* kPlayersAfter =
    "SELECT id_user, name, avatar, country, score, win, lose, fail FROM players"
    " WHERE id_user > $1 ORDER BY id_user LIMIT $2";
// The row keeps the best score (and when it was first reached), takes the latest profile
// and adds the race counters the post carries.
inline constexpr const char* kUpsertHead =
    "INSERT INTO players (id_user, name, avatar, country, score, score_at, updated_at, win,"
    " lose, fail) VALUES ($1, $2, $3, $4, $5, $6, $6, $7, $8, $9)"
    " ON CONFLICT (id_user) DO UPDATE SET name = excluded.name, avatar = excluded.avatar,"
    " country = excluded.country,"
    " score_at = CASE WHEN excluded.score > players.score THEN excluded.score_at"
    " ELSE players.score_at END, updated_at = excluded.updated_at,"
    " win = players.win + excluded.win, lose = players.lose + excluded.lose,"
    " fail = players.fail + excluded.fail, score = ";
// SQLite's two-argument MAX is PostgreSQL's GREATEST.
inline constexpr const char* kUpsertBestSqlite = "MAX(players.score, excluded.score)";
inline constexpr const char* kUpsertBestPostgres = "GREATEST(players.score, excluded.score)";

}  // namespace tz::score::sql
