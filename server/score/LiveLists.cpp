/*
 * Keeps the ranked lists in Redis over a fixed pool of connections: an operation takes a Lease,
 * which opens or reopens its connection when needed and hands it back at the end of the scope.
 * FillIfEmpty copies the database in pages and sets a `filled` key last; Top answers only after
 * that mark is known, and Apply sends each post as one script call. Batches are pipelined, so each
 * queued command must have its reply read before the connection serves anything else, unless it
 * broke.
 */
#include "server/score/LiveLists.h"

#include <cstring>

#include "server/common/JsonLog.h"
#include "server/score/Metrics.h"
#include "server/score/RedisLibrary.h"
#include "server/score/ScoreStore.h"

namespace tz::score {

namespace {

// Racers are ranked by wins, then fewer losses: one sorted-set score of wins * 2^21 - losses.
constexpr double kWinWeight = 2097152.0;

// One post, atomically: leave the old country's set when the country changed (keeping the
// best score), raise the score in the new one, take the profile, add the race counters.
constexpr const char* kApplyScript = R"lua(
local p, id = ARGV[1], ARGV[2]
local pk = p .. 'p:' .. id
local best = tonumber(ARGV[6])
local old = redis.call('HGET', pk, 'country')
if old and old ~= ARGV[5] then
  local s = redis.call('ZSCORE', p .. 'c:' .. old, id)
  if s and tonumber(s) > best then best = tonumber(s) end
  redis.call('ZREM', p .. 'c:' .. old, id)
end
redis.call('ZADD', p .. 'c:' .. ARGV[5], 'GT', best, id)
redis.call('HSET', pk, 'name', ARGV[3], 'avatar', ARGV[4], 'country', ARGV[5])
local w, l, f = tonumber(ARGV[7]), tonumber(ARGV[8]), tonumber(ARGV[9])
if w + l + f > 0 then
  redis.call('HINCRBY', pk, 'win', w)
  redis.call('ZINCRBY', p .. 'racers', w * 2097152 - l, id)
end
return 1
)lua";

// The library's functions; only called once LiveLists::Connect has found them.
const RedisLibrary& Redis() { return *RedisLibrary::Get(nullptr); }

// unique_ptr skips the deleter when it is null, so a Reply may hold the null that a failed command
// returns.
struct ReplyDeleter {
  void operator()(redisReply* r) const { Redis().freeReplyObject(r); }
};
using Reply = std::unique_ptr<redisReply, ReplyDeleter>;

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

struct LiveLists::Conn {
  redisContext* c = nullptr;
  ~Conn() {
    if (c) Redis().freeContext(c);
  }
};

// One caller's exclusive hold on a pooled connection. The destructor puts it back on the free list
// whether it works or not; a broken one is replaced by the next get().
struct LiveLists::Lease {
  LiveLists* owner;
  Conn* conn;
  ~Lease() {
    {
      std::lock_guard lock(owner->mutex_);
      owner->free_.push_back(conn);
    }
    owner->cv_.notify_one();
  }
  // A live connection, made again when the last one broke; null when Redis is away.
  redisContext* get() {
    if (conn->c && conn->c->err) {
      Redis().freeContext(conn->c);
      conn->c = nullptr;
    }
    if (!conn->c) {
      timeval tv{1, 0};
      conn->c = Redis().connectWithTimeout(owner->host_.c_str(), owner->port_, tv);
      if (!conn->c || conn->c->err) {
        if (conn->c) Redis().freeContext(conn->c);
        conn->c = nullptr;
        return nullptr;
      }
      Redis().setTimeout(conn->c, tv);
    }
    return conn->c;
  }
  Reply Command(const std::vector<std::string>& args) {
    redisContext* c = get();
    if (!c) return nullptr;
    std::vector<const char*> argv;
    std::vector<size_t> lens;
    for (const auto& a : args) {
      argv.push_back(a.data());
      lens.push_back(a.size());
    }
    return Reply(static_cast<redisReply*>(
        Redis().commandArgv(c, static_cast<int>(args.size()), argv.data(), lens.data())));
  }
};

LiveLists::LiveLists(std::string host, int port, std::string prefix, Metrics& metrics)
    : host_(std::move(host)), port_(port), prefix_(std::move(prefix)), metrics_(metrics) {}

// Defined here, where Conn is complete, because the pool's unique_ptrs need its destructor.
LiveLists::~LiveLists() = default;

std::unique_ptr<LiveLists> LiveLists::Connect(const std::string& address, std::string prefix,
                                              Metrics& metrics, std::string& error,
                                              int connections) {
  std::string rest = address;
  if (rest.rfind("redis://", 0) == 0) rest = rest.substr(8);
  rest = rest.substr(0, rest.find('/'));
  size_t colon = rest.rfind(':');
  std::string host = colon == std::string::npos ? rest : rest.substr(0, colon);
  int port = 6379;
  if (colon != std::string::npos) port = std::atoi(rest.c_str() + colon + 1);
  if (host.empty() || port <= 0 || port > 65535) {
    error = "the Redis address must be redis://HOST:PORT";
    return nullptr;
  }
  if (!RedisLibrary::Get(&error)) return nullptr;
  std::unique_ptr<LiveLists> live(new LiveLists(host, port, std::move(prefix), metrics));
  // At least one connection, since Acquire would otherwise wait for ever.
  for (int i = 0; i < std::max(1, connections); ++i) {
    live->pool_.push_back(std::make_unique<Conn>());
    live->free_.push_back(live->pool_.back().get());
  }
  // Declared after `live`, so on a failed ping the lease goes back before the pool is destroyed.
  Lease l = live->Acquire();
  Reply r = l.Command({"PING"});
  if (!r || r->type == REDIS_REPLY_ERROR) {
    error = "cannot reach Redis at " + host + ":" + std::to_string(port);
    return nullptr;
  }
  return live;
}

// Blocks until a connection is free. A caller must not hold one lease while asking for another:
// with a pool of one it would wait for itself, which is why Filled() runs before its callers take
// theirs.
LiveLists::Lease LiveLists::Acquire() {
  std::unique_lock lock(mutex_);
  cv_.wait(lock, [&] { return !free_.empty(); });
  Conn* c = free_.back();
  free_.pop_back();
  return Lease{this, c};
}

// Once seen, the mark is remembered for the life of the object. Until then Redis is asked about
// once a second, and calls in between answer false, which sends readers to the database.
bool LiveLists::Filled() {
  if (filled_) return true;
  int64_t now = NowMs();
  if (now < nextFillCheckMs_) return false;
  nextFillCheckMs_ = now + 1000;
  Lease l = Acquire();
  Reply r = l.Command({"EXISTS", prefix_ + "filled"});
  if (r && r->type == REDIS_REPLY_INTEGER && r->integer == 1) filled_ = true;
  return filled_;
}

bool LiveLists::FillIfEmpty(ScoreStore& store) {
  if (Filled()) return true;
  Lease l = Acquire();
  // Only one instance fills; the lock expires if it dies on the way.
  Reply lock = l.Command({"SET", prefix_ + "filling", "1", "NX", "EX", "600"});
  if (!lock) {
    metrics_.LiveListError();
    return false;
  }
  // NX answers OK only to the instance that set the key and nil to the others. filled_ stays false
  // here, so this instance keeps reading the database until Filled() sees the mark.
  if (lock->type != REDIS_REPLY_STATUS) return true;  // another instance fills
  std::string after;
  size_t total = 0;
  for (;;) {
    auto page = store.PlayersAfter(after, 2000);
    if (!page) return false;
    if (page->empty()) break;
    redisContext* c = l.get();
    if (!c) return false;
    for (const PlayerRow& p : *page) {
      std::string pk = prefix_ + "p:" + p.idUser;
      std::string score = std::to_string(p.score);
      std::string win = std::to_string(p.win);
      const char* hset[] = {"HSET",   pk.c_str(),       "name",    p.name.c_str(),
                            "avatar", p.avatar.c_str(), "country", p.country.c_str(),
                            "win",    win.c_str()};
      size_t hlen[] = {4, pk.size(),        4, p.name.size(), 6, p.avatar.size(),
                       7, p.country.size(), 3, win.size()};
      Redis().appendCommandArgv(c, 10, hset, hlen);
      std::string ck = prefix_ + "c:" + p.country;
      const char* zadd[] = {"ZADD", ck.c_str(), "GT", score.c_str(), p.idUser.c_str()};
      size_t zlen[] = {4, ck.size(), 2, score.size(), p.idUser.size()};
      Redis().appendCommandArgv(c, 5, zadd, zlen);
      int pending = 2;
      if (p.win + p.lose + p.fail > 0) {
        std::string rk = prefix_ + "racers";
        // 3 wins and 5 losses give 3 * 2097152 - 5 = 6291451, just above 3 wins and 6 losses
        // (6291450). One more win outweighs the losses as long as they stay under 2097152.
        std::string rs = std::to_string(static_cast<double>(p.win) * kWinWeight - p.lose);
        const char* radd[] = {"ZADD", rk.c_str(), rs.c_str(), p.idUser.c_str()};
        size_t rlen[] = {4, rk.size(), rs.size(), p.idUser.size()};
        Redis().appendCommandArgv(c, 4, radd, rlen);
        pending = 3;
      }
      // One reply per queued command; a leftover would be taken as the answer to the next command.
      for (int i = 0; i < pending; ++i) {
        void* reply = nullptr;
        if (Redis().getReply(c, &reply) != REDIS_OK) return false;
        Redis().freeReplyObject(reply);
      }
    }
    total += page->size();
    after = page->back().idUser;
  }
  // Set after the last page only: a failure above returns first and leaves the lists unmarked.
  l.Command({"SET", prefix_ + "filled", "1"});
  filled_ = true;
  server::LogEvent(server::LogLevel::Info, "live_lists_filled", {{"players", total}});
  return true;
}

void LiveLists::Apply(std::span<const ScorePost> posts) {
  Lease l = Acquire();
  redisContext* c = l.get();
  if (!c) {
    metrics_.LiveListError();
    return;
  }
  for (const ScorePost& p : posts) {
    // The "0" says that no KEYS follow, so the prefix is ARGV[1], the id ARGV[2], and so on to the
    // fail count in ARGV[9]; this order must match the script.
    std::vector<std::string> args = {"EVAL",
                                     kApplyScript,
                                     "0",
                                     prefix_,
                                     p.idUser,
                                     p.name,
                                     p.avatar,
                                     p.country,
                                     std::to_string(p.score),
                                     std::to_string(p.win),
                                     std::to_string(p.lose),
                                     std::to_string(p.fail)};
    std::vector<const char*> argv;
    std::vector<size_t> lens;
    for (const auto& a : args) {
      argv.push_back(a.data());
      lens.push_back(a.size());
    }
    Redis().appendCommandArgv(c, static_cast<int>(args.size()), argv.data(), lens.data());
  }
  for (size_t i = 0; i < posts.size(); ++i) {
    void* reply = nullptr;
    if (Redis().getReply(c, &reply) != REDIS_OK) {
      metrics_.LiveListError();
      return;
    }
    auto* r = static_cast<redisReply*>(reply);
    // One refused post doesn't stop the loop, because the replies to the others are still waiting.
    if (r->type == REDIS_REPLY_ERROR) {
      metrics_.LiveListError();
      server::LogEvent(server::LogLevel::Error, "live_list_error",
                       {{"error", std::string(r->str, r->len)}});
    }
    Redis().freeReplyObject(reply);
  }
}

std::optional<std::vector<ListRow>> LiveLists::TopCountry(const std::string& country, int limit) {
  return Top(prefix_ + "c:" + country, limit, false);
}

std::optional<std::vector<ListRow>> LiveLists::TopRacers(int limit) {
  return Top(prefix_ + "racers", limit, true);
}

// Reads the ranked ids first, then one pipelined HMGET per id for the profile. An incomplete
// profile gives no list at all rather than a shorter one, so the caller falls back to the
// database.
std::optional<std::vector<ListRow>> LiveLists::Top(const std::string& key, int limit, bool racers) {
  if (!Filled()) return std::nullopt;
  Lease l = Acquire();
  Reply ids = l.Command({"ZREVRANGE", key, "0", std::to_string(limit - 1), "WITHSCORES"});
  if (!ids || ids->type != REDIS_REPLY_ARRAY) {
    metrics_.LiveListError();
    return std::nullopt;
  }
  redisContext* c = l.get();
  if (!c) return std::nullopt;
  // Ids and scores alternate, so 10 players come as 20 elements, with player i's id at 2i and
  // score at 2i + 1.
  size_t n = ids->elements / 2;
  for (size_t i = 0; i < n; ++i) {
    std::string pk =
        prefix_ + "p:" + std::string(ids->element[2 * i]->str, ids->element[2 * i]->len);
    const char* argv[] = {"HMGET", pk.c_str(), "name", "avatar", "win"};
    size_t lens[] = {5, pk.size(), 4, 6, 3};
    Redis().appendCommandArgv(c, 5, argv, lens);
  }
  std::vector<ListRow> rows;
  bool ok = true;
  for (size_t i = 0; i < n; ++i) {
    void* reply = nullptr;
    if (Redis().getReply(c, &reply) != REDIS_OK) {
      metrics_.LiveListError();
      return std::nullopt;
    }
    Reply r(static_cast<redisReply*>(reply));
    if (r->type != REDIS_REPLY_ARRAY || r->elements != 3 ||
        r->element[0]->type != REDIS_REPLY_STRING || r->element[1]->type != REDIS_REPLY_STRING) {
      // Reading goes on after an incomplete profile so that no reply is left on the connection.
      ok = false;
      continue;
    }
    ListRow row;
    row.name.assign(r->element[0]->str, r->element[0]->len);
    row.avatar.assign(r->element[1]->str, r->element[1]->len);
    if (racers) {
      // The script writes `win` only for posts with races, so it may be absent and then counts as
      // 0.
      row.value = r->element[2]->type == REDIS_REPLY_STRING
                      ? std::strtoll(r->element[2]->str, nullptr, 10)
                      : 0;
    } else {
      row.value = std::strtoll(ids->element[2 * i + 1]->str, nullptr, 10);
    }
    rows.push_back(std::move(row));
  }
  if (!ok) {
    metrics_.LiveListError();
    return std::nullopt;
  }
  return rows;
}

}  // namespace tz::score
