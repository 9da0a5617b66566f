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
  c->pagesBeforeRestart_ = std::max(pagesBeforeRestart, 4);
  c->pagesPerCheckpoint_ =
      std::min(pagesPerCheckpoint > 0 ? pagesPerCheckpoint : 1000, c->pagesBeforeRestart_ / 4);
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

void WalCheckpointer::Committed(int pagesInLog) {
  {
    std::lock_guard lock(mutex_);
    pagesInLog_ = pagesInLog;
    // A log shorter than its copied part has been started over.
    if (pagesInLog < copied_) copied_ = 0;
    // Past the bound no pass starts, so CatchUpIfLong finds none under way.
    if (due_ || pagesInLog >= pagesBeforeRestart_ || pagesInLog - copied_ < pagesPerCheckpoint_)
      return;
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

int WalCheckpointer::Checkpoint(int& copied) {
  int logPages = 0;
  copied = 0;
  int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logPages, &copied);
  if (rc != SQLITE_OK && rc != SQLITE_BUSY)
    server::LogEvent(server::LogLevel::Error, "db_error",
                     {{"store", "sqlite"}, {"step", "checkpoint"}, {"error", sqlite3_errmsg(db_)}});
  // SQLite flushes the file only when a checkpoint copies the whole log, so that one flush
  // would carry every page copied since the log began (a pause of seconds for a long log).
  // Flushed after every pass instead, it carries the pages of the pass.
  fdatasync(fileFd_);
  if (rc != SQLITE_OK) return -1;
  return logPages;
}

bool WalCheckpointer::CatchUpIfLong() {
  // Holding the lock keeps the thread from starting a pass on the connection meanwhile.
  std::unique_lock lock(mutex_);
  if (pagesInLog_ < pagesBeforeRestart_ || stopping_) return false;
  // A pass under way ends soon (none starts past the bound); its copy is then not redone.
  cv_.wait(lock, [&] { return !running_ || stopping_; });
  if (stopping_) return false;
  int copied = 0;
  int logPages = Checkpoint(copied);
  ++catchUps_;
  if (logPages < 0) return false;
  copied_ = copied;
  return copied == logPages;
}

void WalCheckpointer::Run() {
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      cv_.wait(lock, [&] { return due_ || stopping_; });
      if (stopping_) return;
      running_ = true;
    }
    int copied = 0;
    int logPages = Checkpoint(copied);
    {
      std::lock_guard lock(mutex_);
      due_ = running_ = false;
      if (logPages >= 0) copied_ = copied;
      ++checkpoints_;
    }
    cv_.notify_all();  // a CatchUpIfLong waiting for this pass
  }
}

}  // namespace tz::score
