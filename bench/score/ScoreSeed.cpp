// tz_score_seed DIR PLAYERS: fills DIR/scores.sqlite3 with PLAYERS players spread over 50
// countries (one in four with race counters), through the store's own posts, for the
// score service benchmark. Then times the country top-30 inside the store and prints the
// median and 99th percentile.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "server/score/ScoreStore.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: tz_score_seed DIR PLAYERS\n");
    return 2;
  }
  std::string error;
  auto store = tz::score::OpenSqliteStore(std::string(argv[1]) + "/scores.sqlite3", error, 1);
  if (!store) {
    std::fprintf(stderr, "tz_score_seed: %s\n", error.c_str());
    return 1;
  }
  long players = std::atol(argv[2]);
  std::mt19937_64 rng(1);
  std::vector<std::string> countries;
  for (int i = 0; i < 50; ++i)
    countries.push_back(std::string{char('A' + i / 26), char('A' + i % 26)});
  countries[0] = "VN";
  std::vector<tz::score::ScorePost> batch;
  for (long i = 0; i < players; ++i) {
    tz::score::ScorePost p;
    p.idUser = "seed-" + std::to_string(i);
    p.name = "Player " + std::to_string(i);
    p.avatar = i % 3 ? "Null" : "https://avatars.example/" + std::to_string(i) + ".png";
    p.country = countries[rng() % countries.size()];
    p.score = static_cast<int64_t>(rng() % 5'000'000);
    if (i % 4 == 0) {
      p.win = static_cast<int32_t>(rng() % 50);
      p.lose = static_cast<int32_t>(rng() % 50);
    }
    p.atMs = i;
    batch.push_back(std::move(p));
    if (batch.size() == 20000 || i + 1 == players) {
      if (!store->ApplyPosts(batch)) return 1;
      batch.clear();
    }
  }
  std::vector<double> us;
  for (int i = 0; i < 20000; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    auto rows = store->TopCountry(countries[static_cast<size_t>(i) % countries.size()], 30);
    auto t1 = std::chrono::steady_clock::now();
    if (!rows || rows->size() != 30) return 1;
    us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  std::sort(us.begin(), us.end());
  std::printf("country top-30 over %ld players in the store: median %.1f us, p99 %.1f us\n",
              players, us[us.size() / 2], us[us.size() * 99 / 100]);
  return 0;
}
