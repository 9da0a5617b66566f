// tz_score_seed DIR PLAYERS [reuse]: fills DIR/scores.sqlite3 with PLAYERS players spread over 50
// countries (one in four with race counters), through the store's own posts, for the
// score service benchmark. A player's country and score follow from their id by a hash that
// bench/score/post.lua computes too, so the benchmark's posts can carry each player's own
// country and a score above the stored one. Then times the country top-30 inside the store
// and prints the median and 99th percentile, and new best scores of stored players committed
// in batches of 32 (what 64 keep-alive connections waiting for "Done" give the writer) as
// posts per second.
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
    std::fprintf(stderr, "usage: tz_score_seed DIR PLAYERS [reuse]\n");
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
  // The id's hash (as post.lua's): the seeded country is countries[(hash / 65536) % 50], the
  // seeded score hash % 5,000,000.
  auto hash = [](long id) { return static_cast<uint64_t>(id) * 2654435761ull % 4294967296ull; };
  std::vector<std::string> countries;
  for (int i = 0; i < 50; ++i)
    countries.push_back(std::string{char('A' + i / 26), char('A' + i % 26)});
  countries[0] = "VN";
  std::vector<tz::score::ScorePost> batch;
  // "reuse": the store was seeded with PLAYERS before; only the timings run.
  bool reuse = argc > 3 && std::string(argv[3]) == "reuse";
  for (long i = 0; i < players && !reuse; ++i) {
    tz::score::ScorePost p;
    p.idUser = "seed-" + std::to_string(i);
    p.name = "Player " + std::to_string(i);
    p.avatar = i % 3 ? "Null" : "https://avatars.example/" + std::to_string(i) + ".png";
    p.country = countries[hash(i) / 65536 % countries.size()];
    p.score = static_cast<int64_t>(hash(i) % 5'000'000);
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
  const int perBatch = 32, batches = 3000;
  std::vector<double> ms;
  auto start = std::chrono::steady_clock::now();
  for (int b = 0; b < batches; ++b) {
    batch.clear();
    for (int k = 0; k < perBatch; ++k) {
      tz::score::ScorePost p;
      long id = static_cast<long>(rng() % static_cast<uint64_t>(players));
      p.idUser = "seed-" + std::to_string(id);
      p.name = "Player " + std::to_string(id);
      p.avatar = id % 3 ? "Null" : "https://avatars.example/" + std::to_string(id) + ".png";
      p.country = countries[hash(id) / 65536 % countries.size()];
      // A new best, below the benchmark's posts (which start 10,000,000 above the seeded).
      p.score = static_cast<int64_t>(hash(id) % 5'000'000) + 1 + b * perBatch + k;
      p.atMs = players + b;
      batch.push_back(std::move(p));
    }
    auto t0 = std::chrono::steady_clock::now();
    if (!store->ApplyPosts(batch)) return 1;
    ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::sort(ms.begin(), ms.end());
  std::printf(
      "new best scores of stored players in batches of %d: %.0f posts/s, a batch median %.2f ms, "
      "p99 %.2f ms\n",
      perBatch, batches * perBatch / seconds, ms[ms.size() / 2], ms[ms.size() * 99 / 100]);
  return 0;
}
