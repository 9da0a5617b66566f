// Counters and latency histograms of the score service, read by /metrics in Prometheus'
// text format. Lock-free: every request adds to a few atomics of its thread's own shard (so
// the threads do not pass the same cache lines back and forth); /metrics sums the shards.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <string>

namespace tz::score {

enum class Endpoint { Post, Score, Country, Racers, Missions, Challenge, Health, Metrics, Other };
inline constexpr size_t kEndpointCount = 9;
const char* EndpointName(Endpoint e);

class Metrics {
 public:
  // Upper bounds of the latency buckets, in microseconds (the last bucket is +Inf).
  static constexpr std::array<int64_t, 10> kBucketsUs = {100,  250,   500,   1000,   2500,
                                                         5000, 10000, 50000, 250000, 1000000};

  void Request(Endpoint e, int status, int64_t micros);
  void DbError() { dbErrors_++; }
  void RateLimited() { rateLimited_++; }
  void QueueFull() { queueFull_++; }
  // A committed batch of `n` posts and the time the store took for it (the writer's only).
  void PostsStored(uint64_t n, int64_t micros = 0);
  void ConnectionOpened() { connections_++; }
  void ConnectionClosed() { connections_--; }
  void LiveListError() { liveErrors_++; }

  uint64_t requests(Endpoint e, int statusClass) const;
  uint64_t dbErrors() const { return dbErrors_; }
  uint64_t rateLimited() const { return rateLimited_; }

  std::string Render() const;

 private:
  struct PerEndpoint {
    std::array<std::atomic<uint64_t>, 6> byClass{};  // 1xx..5xx at [1..5]
    std::array<std::atomic<uint64_t>, kBucketsUs.size() + 1> buckets{};
    std::atomic<uint64_t> sumUs{0};
    std::atomic<uint64_t> count{0};
  };
  struct alignas(64) Shard {
    std::array<PerEndpoint, kEndpointCount> endpoints;
  };
  static constexpr size_t kShards = 16;
  static size_t ShardOfThisThread();
  std::array<Shard, kShards> shards_;
  std::atomic<uint64_t> dbErrors_{0}, rateLimited_{0}, queueFull_{0}, postsStored_{0}, batches_{0},
      liveErrors_{0};
  std::atomic<int64_t> connections_{0};
  std::array<std::atomic<uint64_t>, kBucketsUs.size() + 1> commitBuckets_{};
  std::atomic<uint64_t> commitUs_{0};
};

}  // namespace tz::score
