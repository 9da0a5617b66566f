// Group commit: posts from every connection queue here and one thread stores them in
// batches, one transaction per batch, so many posts share one flush to disk. Each post's
// callback runs after its batch committed (true) or failed (false), never before.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <span>
#include <thread>

#include "server/score/ScoreTypes.h"

namespace tz::score {

class ScoreStore;

class PostWriter {
 public:
  using Done = std::function<void(bool stored)>;
  // Runs on the writer thread after a batch committed, before the callbacks (live lists).
  // `changes`: the top lists the batch changed; `micros`: the time the store took for it.
  using AfterCommit =
      std::function<void(std::span<const ScorePost>, const ListChanges& changes, int64_t micros)>;

  // `listDepth`: the longest top list a reply shows (for the changes passed to `after`).
  PostWriter(ScoreStore& store, size_t maxBatch, size_t maxQueue, AfterCommit after = {},
             int listDepth = 100);
  ~PostWriter();  // stores what is queued, then stops
  PostWriter(const PostWriter&) = delete;
  PostWriter& operator=(const PostWriter&) = delete;

  // False (and `done` is not called) when the queue is full: the caller answers "busy".
  bool Submit(ScorePost post, Done done);

  size_t queued() const;
  uint64_t batches() const { return batches_; }

 private:
  struct Job {
    ScorePost post;
    Done done;
  };
  void Run();

  ScoreStore& store_;
  size_t maxBatch_, maxQueue_;
  int listDepth_;
  AfterCommit after_;
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<Job> queue_;
  bool stopping_ = false;
  std::atomic<uint64_t> batches_{0};
  std::thread thread_;
};

}  // namespace tz::score
