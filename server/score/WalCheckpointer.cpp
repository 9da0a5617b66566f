#include "server/score/WalCheckpointer.h"

#include <sqlite3.h>

#include "server/common/JsonLog.h"

namespace tz::score {

std::unique_ptr<WalCheckpointer> WalCheckpointer::Start(const std::string& path, bool fullSync,
                                                        int pagesPerCheckpoint,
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
  c->pagesPerCheckpoint_ = pagesPerCheckpoint > 0 ? pagesPerCheckpoint : 1000;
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
}

void WalCheckpointer::Committed(int pagesInLog) {
  if (pagesInLog < pagesPerCheckpoint_) return;
  {
    std::lock_guard lock(mutex_);
    if (due_) return;
    due_ = true;
  }
  cv_.notify_one();
}

uint64_t WalCheckpointer::checkpoints() const {
  std::lock_guard lock(mutex_);
  return checkpoints_;
}

void WalCheckpointer::Run() {
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      cv_.wait(lock, [&] { return due_ || stopping_; });
      if (stopping_) return;
    }
    int logPages = 0, copied = 0;
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logPages, &copied);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
      server::LogEvent(
          server::LogLevel::Error, "db_error",
          {{"store", "sqlite"}, {"step", "checkpoint"}, {"error", sqlite3_errmsg(db_)}});
    std::lock_guard lock(mutex_);
    due_ = false;
    ++checkpoints_;
  }
}

}  // namespace tz::score
