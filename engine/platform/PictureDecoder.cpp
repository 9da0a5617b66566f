/*
 * Runs DecodeImage on one worker thread and hands results over at a frame's end. Decode puts the
 * same shared state in queue_, for the worker, and in pending_, which only the main thread
 * touches. The worker fills in the result and sets finished under the mutex; FrameEnd then sets
 * delivered, after which the job can be read without a lock.
 */
#include "engine/platform/PictureDecoder.h"

#include <algorithm>

namespace tz {

struct PictureJob::State {
  std::vector<uint8_t> bytes;
  DecodeBounds bounds;
  std::optional<Picture> result;
  bool finished = false;   // the worker is through (under the decoder's mutex)
  bool delivered = false;  // handed back on the main thread
};

bool PictureJob::done() const { return state_ && state_->delivered; }

const std::optional<Picture>& PictureJob::picture() const {
  static const std::optional<Picture> none;
  return done() ? state_->result : none;
}

std::optional<Picture> PictureJob::TakePicture() {
  if (!done()) return std::nullopt;
  // Copies of a job share one state, so the pixels are gone for all of them, though done() stays
  // true.
  return std::move(state_->result);
}

PictureDecoder& PictureDecoder::Of(World& world) {
  if (auto* d = world.GetSystem<PictureDecoder>()) return *d;
  return *world.AddSystem(std::make_unique<PictureDecoder>(world));
}

PictureDecoder::~PictureDecoder() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the mutex so the worker cannot miss it between testing its condition and going to
    // sleep.
    stop_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

PictureJob PictureDecoder::Decode(std::vector<uint8_t> bytes, DecodeBounds bounds) {
  PictureJob job;
  job.state_ = std::make_shared<PictureJob::State>();
  job.state_->bytes = std::move(bytes);
  job.state_->bounds = bounds;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(job.state_);
    // The worker starts with the first picture: worlds that decode none have no thread.
    if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
  }
  pending_.push_back(job.state_);
  wake_.notify_one();
  return job;
}

void PictureDecoder::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
    // Tested before the queue: destruction waits for the decode in progress at most, and jobs
    // still queued never become done.
    if (stop_) return;
    std::shared_ptr<PictureJob::State> job = std::move(queue_.front());
    queue_.pop_front();
    // Decoding runs unlocked so that Decode and FrameEnd are not held up by it; once queued, a
    // job's bytes and bounds are used by this thread alone.
    lock.unlock();
    std::optional<Picture> picture = DecodeImage(job->bytes, job->bounds);
    lock.lock();
    job->result = std::move(picture);
    job->finished = true;
    job->bytes = {};
    finished_.notify_all();
  }
}

void PictureDecoder::FrameEnd() {
  if (pending_.empty()) return;
  std::unique_lock<std::mutex> lock(mutex_);
  if (waitEachFrame)
    finished_.wait(lock, [&] {
      return std::all_of(pending_.begin(), pending_.end(),
                         [](const auto& j) { return j->finished; });
    });
  // In request order: a result waits for the ones asked before it, so they arrive in order.
  size_t n = 0;
  while (n < pending_.size() && pending_[n]->finished) pending_[n++]->delivered = true;
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(n));
}

}  // namespace tz
