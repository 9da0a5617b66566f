/*
 * Hands file contents from the caller to a writer thread through a single slot guarded by one
 * mutex. The same condition variable wakes the thread for new work and wakes Wait when a write
 * ends.
 */
#include "engine/platform/BackgroundFileWriter.h"

#include "engine/platform/Preferences.h"

namespace tz {

BackgroundFileWriter::BackgroundFileWriter() : thread_([this] { Run(); }) {}

BackgroundFileWriter::~BackgroundFileWriter() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void BackgroundFileWriter::Queue(const std::filesystem::path& file, std::string content) {
  {
    std::lock_guard lock(mutex_);
    file_ = file;
    pending_ = std::move(content);
  }
  changed_.notify_all();
}

bool BackgroundFileWriter::Wait(std::string* error) {
  std::unique_lock lock(mutex_);
  // The slot is already empty while its content is being written, so busy_ has to be checked as
  // well.
  changed_.wait(lock, [this] { return !pending_ && !busy_; });
  if (failure_.empty()) return true;
  if (error) *error = failure_;
  failure_.clear();
  return false;
}

bool BackgroundFileWriter::Failed(std::string* error) {
  std::lock_guard lock(mutex_);
  if (failure_.empty()) return false;
  if (error) *error = failure_;
  failure_.clear();
  return true;
}

void BackgroundFileWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stop_ || pending_; });
    if (!pending_) return;  // asked to stop with nothing left to write
    std::string content = std::move(*pending_);
    pending_.reset();
    std::filesystem::path file = file_;
    busy_ = true;
    // The disk work runs unlocked, so Queue can fill the slot meanwhile.
    lock.unlock();
    std::string error;
    bool ok = WriteFileAtomic(file, content, &error);
    lock.lock();
    busy_ = false;
    // A later success clears an earlier failure that nobody has asked about.
    failure_ = ok ? std::string() : (error.empty() ? "the write failed" : error);
    changed_.notify_all();
  }
}

}  // namespace tz
