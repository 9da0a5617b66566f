#include "server/score/WalCheckpointer.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>

#include "server/common/JsonLog.h"

namespace tz::score {

std::unique_ptr<WalCheckpointer> WalCheckpointer::Start(const std::string& path, bool fullSync,
                                                        int pagesPerCheckpoint,
                                                        int pagesBeforeRestart,
                                                        std::string& error) {
  std::unique_ptr<WalCheckpointer> c(new WalCheckpointer());
  if (sqlite3_open_v2(path.c_str(), &c->db_, SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_READWRITE,
                      nullptr) != SQLITE_OK) {
    error = c->db_ ? sqlite3_errmsg(c->db_) : "cannot open the database";
    return nullptr;
  }
  sqlite3_busy_timeout(c->db_, 5000);
  std::string pragma = std::string("PRAGMA synchronous=") + (fullSync ? "FULL" : "NORMAL");
  char* msg = nullptr;
  if (sqlite3_exec(c->db_, pragma.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
    error = msg ? msg : "sqlite error";
    sqlite3_free(msg);
    return nullptr;
  }
  c->fileFd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (c->fileFd_ < 0) {
    error = "cannot open the database file for flushing";
    return nullptr;
  }
  // A short bound gets passes often enough to leave its catch-up a quarter of it.
  c->pagesBeforeRestart_ = std::max(pagesBeforeRestart, 8);
  c->pagesPerCheckpoint_ =
      std::min(pagesPerCheckpoint > 0 ? pagesPerCheckpoint : 1000, c->pagesBeforeRestart_ / 4);
  c->pagesForWriter_ = std::min(kMostPagesForWriter, c->pagesBeforeRestart_ / 8);
  c->pagesBeforeWait_ = c->pagesBeforeRestart_ + c->pagesBeforeRestart_ / 2;
  c->thread_ = std::thread([raw = c.get()] { raw->Run(); });
  return c;
}

WalCheckpointer::~WalCheckpointer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  cv_.notify_all();
  if (thread_.joinable()) thread_.join();
  sqlite3_close(db_);
  if (fileFd_ >= 0) ::close(fileFd_);
}

bool WalCheckpointer::PassDue() const {
  if (due_ || running_) return false;
  // Below the bound a pass copies pagesPerCheckpoint_ pages at a time; past it passes follow
  // each other until what is left is the writer's short copy.
  int uncopied = pagesInLog_ - copied_;
  return pagesInLog_ < pagesBeforeRestart_ ? uncopied >= pagesPerCheckpoint_
                                           : uncopied > pagesForWriter_;
}

void WalCheckpointer::Committed(int pagesInLog) {
  {
    std::lock_guard lock(mutex_);
    pagesInLog_ = pagesInLog;
    // A log shorter than its copied part has been started over.
    if (pagesInLog < copied_) copied_ = 0;
    if (!PassDue()) return;
    due_ = true;
  }
  cv_.notify_one();
}

uint64_t WalCheckpointer::checkpoints() const {
  std::lock_guard lock(mutex_);
  return checkpoints_;
}

uint64_t WalCheckpointer::catchUps() const {
  std::lock_guard lock(mutex_);
  return catchUps_;
}

int WalCheckpointer::Checkpoint(int& copied, FileFlush flush) {
  int logPages = 0;
  copied = 0;
  int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logPages, &copied);
  if (rc != SQLITE_OK && rc != SQLITE_BUSY)
    server::LogEvent(server::LogLevel::Error, "db_error",
                     {{"store", "sqlite"}, {"step", "checkpoint"}, {"error", sqlite3_errmsg(db_)}});
  // SQLite flushes the log before it copies (so the file never holds a page whose commit is
  // not on the disk) and the file only once a pass copies the whole log, right before the
  // log may start over. The pages copied meanwhile wait in the operating system's cache,
  // where a page copied by several passes is written to the disk once. Past the bound each
  // pass sets the disk writing the file's pages without waiting for it, so the passes keep
  // up with the writer and the writer's last pass waits only for what is left.
  if (flush == FileFlush::Start) sync_file_range(fileFd_, 0, 0, SYNC_FILE_RANGE_WRITE);
  if (flush == FileFlush::Wait) fdatasync(fileFd_);
  if (rc != SQLITE_OK) return -1;
  return logPages;
}

bool WalCheckpointer::CatchUpIfLong() {
  // Holding the lock keeps the thread from starting a pass on the connection meanwhile.
  std::unique_lock lock(mutex_);
  if (pagesInLog_ < pagesBeforeRestart_ || stopping_) return false;
  bool overdue = pagesInLog_ >= pagesBeforeWait_;
  if (!overdue && (running_ || pagesInLog_ - copied_ > pagesForWriter_)) {
    // The thread's passes are still catching up: the writer goes on meanwhile.
    if (PassDue()) {
      due_ = true;
      cv_.notify_all();
    }
    return false;
  }
  // The rest is short (or the thread never catches up with this writer: it then waits for
  // the pass under way and copies the rest itself, whatever it is).
  cv_.wait(lock, [&] { return !running_ || stopping_; });
  if (stopping_) return false;
  due_ = false;
  int copied = 0;
  int logPages = Checkpoint(copied, FileFlush::Wait);
  ++catchUps_;
  if (logPages < 0) return false;
  copied_ = copied;
  return copied == logPages;
}

void WalCheckpointer::Run() {
  for (;;) {
    FileFlush flush = FileFlush::None;
    {
      std::unique_lock lock(mutex_);
      cv_.wait(lock, [&] { return due_ || stopping_; });
      if (stopping_) return;
      running_ = true;
      if (pagesInLog_ >= pagesBeforeRestart_) flush = FileFlush::Start;
    }
    int copied = 0;
    int logPages = Checkpoint(copied, flush);
    {
      std::lock_guard lock(mutex_);
      due_ = running_ = false;
      if (logPages >= 0) copied_ = copied;
      ++checkpoints_;
      // Past the bound the next pass starts at once when the writer's copy is still far.
      due_ = PassDue();
    }
    cv_.notify_all();  // a CatchUpIfLong waiting for this pass
  }
}

}  // namespace tz::score
