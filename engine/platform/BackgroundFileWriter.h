// A thread of its own that writes whole files with WriteFileAtomic (Preferences.h), so the
// caller's thread never waits for the disk. One file at a time is queued: a new content for
// the file replaces a queued one that has not been started (the newest state wins), and one
// being written is finished first.
#pragma once
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace tz {

class BackgroundFileWriter {
 public:
  BackgroundFileWriter();
  // Finishes the queued write, then ends the thread.
  ~BackgroundFileWriter();
  BackgroundFileWriter(const BackgroundFileWriter&) = delete;
  BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

  // Queues `content` for `file` and returns at once.
  void Queue(const std::filesystem::path& file, std::string content);
  // Waits until nothing is queued or being written. False when the last write failed, with
  // its reason in *error; the failure is then forgotten (reported once).
  bool Wait(std::string* error);
  // Without waiting: true when the last finished write failed, with its reason in *error (the
  // failure is then forgotten).
  bool Failed(std::string* error);

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<std::string> pending_;
  std::filesystem::path file_;
  bool busy_ = false;
  bool stop_ = false;
  std::string failure_;  // why the last write failed, empty when it did not
  std::thread thread_;
};

}  // namespace tz
