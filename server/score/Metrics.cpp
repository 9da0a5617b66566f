/*
 * Adds up requests, failures and store batches and prints them as Prometheus text. Request finds
 * the calling thread's shard and adds to one endpoint's atomics there; requests() and Render walk
 * the shards to get totals, while the batch, error and connection counters exist once and are not
 * sharded. No lock is taken, so a render that runs beside a request may show it in one series and
 * not yet in another.
 */
#include "server/score/Metrics.h"

namespace tz::score {

// The strings become the endpoint label of the exported series, so changing one starts a new
// series. The return after the switch serves a value cast from outside the enum.
const char* EndpointName(Endpoint e) {
  switch (e) {
    case Endpoint::Post:
      return "post_score";
    case Endpoint::Score:
      return "get_score";
    case Endpoint::Country:
      return "country_top";
    case Endpoint::Racers:
      return "racers_top";
    case Endpoint::Missions:
      return "missions";
    case Endpoint::Challenge:
      return "challenge";
    case Endpoint::Health:
      return "health";
    case Endpoint::Metrics:
      return "metrics";
    case Endpoint::Other:
      return "other";
  }
  return "other";
}

size_t Metrics::ShardOfThisThread() {
  // Threads take shards in turn on their first call and keep them: the 1st to 16th thread get
  // shards 0 to 15 and the 17th shares shard 0, which is why the counters must still be atomic.
  static std::atomic<size_t> next{0};
  thread_local size_t shard = next++ % kShards;
  return shard;
}

void Metrics::Request(Endpoint e, int status, int64_t micros) {
  PerEndpoint& p = shards_[ShardOfThisThread()].endpoints[static_cast<size_t>(e)];
  int cls = status / 100;
  // 404 / 100 gives class 4. A status outside 100..599 is left out of byClass, yet it still enters
  // the time histogram and its count below.
  if (cls >= 1 && cls <= 5) p.byClass[cls].fetch_add(1, std::memory_order_relaxed);
  // Ends at the first bound not below the time: 250 us stops at index 1, 251 us at index 2, and
  // 1000001 us passes all ten bounds into the extra last slot.
  size_t b = 0;
  while (b < kBucketsUs.size() && micros > kBucketsUs[b]) ++b;
  p.buckets[b].fetch_add(1, std::memory_order_relaxed);
  // Relaxed: each is a counter read on its own; nothing orders by them.
  p.sumUs.fetch_add(static_cast<uint64_t>(micros < 0 ? 0 : micros), std::memory_order_relaxed);
  p.count.fetch_add(1, std::memory_order_relaxed);
}

void Metrics::PostsStored(uint64_t n, int64_t micros) {
  postsStored_ += n;
  size_t b = 0;
  while (b < kBucketsUs.size() && micros > kBucketsUs[b]) ++b;
  commitBuckets_[b].fetch_add(1, std::memory_order_relaxed);
  commitUs_.fetch_add(static_cast<uint64_t>(micros < 0 ? 0 : micros), std::memory_order_relaxed);
  // Counted once per call, so it doubles as the commit histogram's sample count in Render.
  batches_++;
}

uint64_t Metrics::requests(Endpoint e, int statusClass) const {
  // Keeps the index within byClass's six slots.
  if (statusClass < 1 || statusClass > 5) return 0;
  uint64_t n = 0;
  for (const Shard& s : shards_) n += s.endpoints[static_cast<size_t>(e)].byClass[statusClass];
  return n;
}

std::string Metrics::Render() const {
  std::string out;
  auto line = [&](const std::string& s) {
    out += s;
    out += '\n';
  };
  // The shards summed, per endpoint.
  struct Sum {
    std::array<uint64_t, 6> byClass{};
    std::array<uint64_t, kBucketsUs.size() + 1> buckets{};
    uint64_t sumUs = 0, count = 0;
  };
  std::array<Sum, kEndpointCount> sums{};
  for (const Shard& shard : shards_)
    for (size_t i = 0; i < kEndpointCount; ++i) {
      const PerEndpoint& p = shard.endpoints[i];
      for (size_t c = 0; c < 6; ++c) sums[i].byClass[c] += p.byClass[c];
      for (size_t b = 0; b < p.buckets.size(); ++b) sums[i].buckets[b] += p.buckets[b];
      sums[i].sumUs += p.sumUs;
      sums[i].count += p.count;
    }
  line("# HELP tz_score_requests_total Requests answered, by endpoint and status class.");
  line("# TYPE tz_score_requests_total counter");
  for (size_t i = 0; i < kEndpointCount; ++i)
    for (int c = 1; c <= 5; ++c)
      if (uint64_t n = sums[i].byClass[c])
        line("tz_score_requests_total{endpoint=\"" +
             std::string(EndpointName(static_cast<Endpoint>(i))) + "\",code=\"" +
             std::to_string(c) + "xx\"} " + std::to_string(n));
  line("# HELP tz_score_request_seconds Time from a whole request read to its reply queued.");
  line("# TYPE tz_score_request_seconds histogram");
  for (size_t i = 0; i < kEndpointCount; ++i) {
    const Sum& p = sums[i];
    if (!p.count) continue;
    std::string name = EndpointName(static_cast<Endpoint>(i));
    // Request fills just one bucket, but Prometheus expects each to include the smaller ones:
    // stored 3, 2, 0 is printed as 3, 5, 5.
    uint64_t cumulative = 0;
    for (size_t b = 0; b <= kBucketsUs.size(); ++b) {
      cumulative += p.buckets[b];
      // to_string prints six decimals, just enough for whole microseconds: 250 becomes 0.000250.
      std::string le = b < kBucketsUs.size() ? std::to_string(kBucketsUs[b] / 1e6) : "+Inf";
      line("tz_score_request_seconds_bucket{endpoint=\"" + name + "\",le=\"" + le + "\"} " +
           std::to_string(cumulative));
    }
    line("tz_score_request_seconds_sum{endpoint=\"" + name + "\"} " +
         std::to_string(p.sumUs / 1e6));
    line("tz_score_request_seconds_count{endpoint=\"" + name + "\"} " + std::to_string(p.count));
  }
  auto counter = [&](const char* name, const char* help, uint64_t v) {
    line(std::string("# HELP ") + name + " " + help);
    line(std::string("# TYPE ") + name + " counter");
    line(std::string(name) + " " + std::to_string(v));
  };
  counter("tz_score_db_errors_total", "Database calls that failed.", dbErrors_);
  counter("tz_score_rate_limited_total", "Requests refused by a rate limit.", rateLimited_);
  counter("tz_score_post_queue_full_total", "Posts refused because the writer was behind.",
          queueFull_);
  counter("tz_score_posts_stored_total", "Posts committed.", postsStored_);
  counter("tz_score_commit_batches_total", "Transactions that committed posts.", batches_);
  line("# HELP tz_score_commit_seconds Time the writer took to store a batch of posts.");
  line("# TYPE tz_score_commit_seconds histogram");
  uint64_t cumulative = 0;
  for (size_t b = 0; b <= kBucketsUs.size(); ++b) {
    cumulative += commitBuckets_[b];
    std::string le = b < kBucketsUs.size() ? std::to_string(kBucketsUs[b] / 1e6) : "+Inf";
    line("tz_score_commit_seconds_bucket{le=\"" + le + "\"} " + std::to_string(cumulative));
  }
  line("tz_score_commit_seconds_sum " + std::to_string(commitUs_ / 1e6));
  // The explicit load is needed: to_string is overloaded for several number types and an atomic
  // would convert to each, so the call would be ambiguous.
  line("tz_score_commit_seconds_count " + std::to_string(batches_.load()));
  counter("tz_score_live_list_errors_total", "Failed calls to the shared live lists (Redis).",
          liveErrors_);
  line("# HELP tz_score_connections Open client connections.");
  line("# TYPE tz_score_connections gauge");
  line("tz_score_connections " + std::to_string(connections_.load()));
  return out;
}

}  // namespace tz::score
