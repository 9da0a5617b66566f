// Moves committed pages from an SQLite file's write-ahead log into the database file on a
// thread and a connection of its own, so the writer never waits for a checkpoint's copying
// and flushing. The writer reports the log's length after each commit; once it passes
// `pagesPerCheckpoint` a passive checkpoint runs (it never blocks the writer or the readers;
// the writer starts the log over once a checkpoint has copied all of it).
#pragma once
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace tz::score {

class WalCheckpointer {
 public:
  // Opens its connection to `path` with the writer's synchronous level (`fullSync`: FULL,
  // else NORMAL, which flushes the log and the file only here). Empty with `error` set when
  // the file cannot be opened.
  static std::unique_ptr<WalCheckpointer> Start(const std::string& path, bool fullSync,
                                                int pagesPerCheckpoint, std::string& error);
  ~WalCheckpointer();  // ends the thread after a checkpoint under way
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // Called by the writer after a commit with the pages now in the log.
  void Committed(int pagesInLog);
  uint64_t checkpoints() const;

 private:
  WalCheckpointer() = default;
  void Run();

  sqlite3* db_ = nullptr;
  int pagesPerCheckpoint_ = 1000;
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  bool due_ = false, stopping_ = false;
  uint64_t checkpoints_ = 0;
  std::thread thread_;
};

}  // namespace tz::score
