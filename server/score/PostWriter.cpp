/*
 * Hands posts from many callers to one storing thread. Submit queues a job under the mutex and
 * wakes Run, which takes up to maxBatch_ jobs, stores them with the lock released so that callers
 * can keep queueing, then calls after_ on success and each job's callback either way.
 */
#include "server/score/PostWriter.h"

#include <chrono>
#include <vector>

#include "server/score/ScoreStore.h"

namespace tz::score {

// thread_ is the last member, so all that Run uses is built before it starts.
PostWriter::PostWriter(ScoreStore& store, size_t maxBatch, size_t maxQueue, AfterCommit after,
                       int listDepth)
    : store_(store),
      maxBatch_(std::max<size_t>(1, maxBatch)),
      maxQueue_(std::max<size_t>(1, maxQueue)),
      listDepth_(std::max(1, listDepth)),
      after_(std::move(after)),
      thread_([this] { Run(); }) {}

PostWriter::~PostWriter() {
  {
    std::lock_guard lock(mutex_);
    // Refuses new posts from here on; join then waits until Run has emptied the queue.
    stopping_ = true;
  }
  cv_.notify_all();
  thread_.join();
}

bool PostWriter::Submit(ScorePost post, Done done) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_ || queue_.size() >= maxQueue_) return false;
    queue_.push_back({std::move(post), std::move(done)});
  }
  cv_.notify_one();
  return true;
}

size_t PostWriter::queued() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

void PostWriter::Run() {
  std::vector<Job> batch;
  std::vector<ScorePost> posts;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      cv_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and everything queued is stored
      size_t n = std::min(maxBatch_, queue_.size());
      batch.clear();
      for (size_t i = 0; i < n; ++i) {
        batch.push_back(std::move(queue_.front()));
        queue_.pop_front();
      }
    }
    posts.clear();
    for (auto& j : batch) posts.push_back(j.post);
    ListChanges changes;
    changes.depth = listDepth_;
    auto started = std::chrono::steady_clock::now();
    bool ok = store_.ApplyPosts(posts, &changes);
    auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                      std::chrono::steady_clock::now() - started)
                      .count();
    ++batches_;
    if (ok && after_) after_(posts, changes, micros);
    // Runs on the writer thread, so a slow callback delays the next batch.
    for (auto& j : batch) j.done(ok);
  }
}

}  // namespace tz::score
