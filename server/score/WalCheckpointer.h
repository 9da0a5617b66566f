// Moves committed pages from an SQLite file's write-ahead log into the database file on a
// thread and a connection of its own, so the writer never waits for a checkpoint's copying
// and flushing. The writer reports the log's length after each commit; once
// `pagesPerCheckpoint` pages have come in since the last pass a passive checkpoint runs (it
// never blocks the writer or the readers).
//
// SQLite starts the log over only when a transaction begins with the whole log copied,
// which a checkpoint beside a writer that commits more often than a pass takes never
// achieves: under a steady post load, even a moderate one, the log grows without end (800 MB
// in 10 s at 5,000 posts a second). So once the log passes `pagesBeforeRestart` the passes
// follow each other without a pause, each copying what came in during the one before and
// setting the disk writing the file's pages, until what is left is short (at most
// `kMostPagesForWriter` pages); the writer then copies that rest between two transactions
// (CatchUpIfLong: two short flushes) and its next transaction starts the log over. A writer
// that outruns the passes (on the development machine the disk was the limit above about
// 20,000 posts a second) waits once the log is half as long again as the bound: for the
// pass under way (30 to 140 ms there), then for its own copy of the rest. The log file keeps
// its size, so a restarted log is written over pages the operating system still holds,
// instead of growing the file.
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
                                                int pagesPerCheckpoint, int pagesBeforeRestart,
                                                std::string& error);
  ~WalCheckpointer();  // ends the thread after a checkpoint under way
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // Called by the writer after a commit with the pages now in the log.
  void Committed(int pagesInLog);
  // Called by the writer between transactions after Committed. When the log has passed
  // `pagesBeforeRestart` and the passes have left a short rest (or the log has grown half
  // as long again: then after waiting for a pass under way), checkpoints that rest on this
  // connection; true when the whole log is then in the file, so the writer's next
  // transaction starts the log over. False otherwise (passes still catching up, or a reader
  // on an older snapshot: a later commit tries again).
  bool CatchUpIfLong();
  uint64_t checkpoints() const;
  uint64_t catchUps() const;

 private:
  WalCheckpointer() = default;
  void Run();
  // After a pass: leave the file's copied pages to the operating system, start writing them
  // to the disk, or wait until they are on it.
  enum class FileFlush { None, Start, Wait };
  int Checkpoint(int& copied, FileFlush flush);  // a passive checkpoint; SQLite's code
  bool PassDue() const;                          // under mutex_: the thread should start a pass now

  // The most the writer copies itself to start the log over: 4 MiB of pages.
  static constexpr int kMostPagesForWriter = 1024;

  sqlite3* db_ = nullptr;
  int fileFd_ = -1;  // the database file, flushed past the bound
  int pagesPerCheckpoint_ = 1000, pagesBeforeRestart_ = 262144;
  int pagesForWriter_ = 1024, pagesBeforeWait_ = 393216;
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  bool due_ = false, stopping_ = false, running_ = false;
  int pagesInLog_ = 0;  // after the writer's last commit
  int copied_ = 0;      // pages of the log the last checkpoint had copied
  uint64_t checkpoints_ = 0, catchUps_ = 0;
  std::thread thread_;
};

}  // namespace tz::score
