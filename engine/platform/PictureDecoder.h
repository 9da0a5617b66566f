// Pictures decoded off the frame: downloaded avatars (leaderboard rows, the rival marker) are
// decoded on a worker thread with bounds, and each result is handed back on the main thread at
// the end of a frame, where a task waiting for it finds it.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Image.h"
#include "engine/platform/PictureJob.h"

namespace tz {

class PictureDecoder : public System {
 public:
  explicit PictureDecoder(World&) {}
  ~PictureDecoder() override;
  static PictureDecoder& Of(World& world);

  // Queues `bytes` for the worker; returns at once.
  PictureJob Decode(std::vector<uint8_t> bytes, DecodeBounds bounds);

  // Headless runs repeat exactly: each frame's end then waits for the decodes queued before
  // it, so a result always arrives in the frame after its request whatever the machine's
  // speed. A window never waits: a result arrives at the first frame's end after it is ready.
  bool waitEachFrame = false;

  void FrameEnd() override;

 private:
  void Work();

  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  std::deque<std::shared_ptr<PictureJob::State>> queue_;     // waiting for the worker
  std::vector<std::shared_ptr<PictureJob::State>> pending_;  // queued, not yet delivered
  std::thread worker_;
  bool stop_ = false;
};

}  // namespace tz
