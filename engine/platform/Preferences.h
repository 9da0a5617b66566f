// The per-install key-value preference store: named text and integer values in one file of
// the data folder, with an explicit, atomic and durable flush.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/PreferencesFormat.h"

namespace tz {

class BackgroundFileWriter;

// Writes `content` to `file` so that a crash at any moment leaves either the old file or the
// new one: a temporary file in the same folder is written and fsynced, renamed over `file`,
// and the folder is fsynced. Returns false and sets `error` when any step fails (the old file
// is then untouched).
bool WriteFileAtomic(const std::filesystem::path& file, std::string_view content,
                     std::string* error);

// Moves a damaged file aside to "<stem>.damaged-YYYYMMDD-HHMMSS<ext>" (with "-2", "-3"...
// when that name is taken) and returns the new path, or an empty path when the move failed.
std::filesystem::path MoveAside(const std::filesystem::path& file);

class Preferences {
 public:
  static constexpr const char* kFileName = "preferences.txt";
  static constexpr const char* kLockName = "preferences.lock";

  Preferences();
  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  // Opens the store of the data folder (made when missing) and takes its exclusive lock.
  // Returns an empty text on success, or a message for the user when the folder cannot be
  // used, for example because another client holds it. A damaged or unreadable store file is
  // moved aside, a warning is logged and the store starts empty: that is still a success.
  std::string Open(const std::filesystem::path& folder);
  // Releases the lock. Unflushed changes are dropped, as a crash would drop them.
  void Close();
  bool IsOpen() const { return lockFd_ >= 0; }
  const std::filesystem::path& Folder() const { return folder_; }
  std::filesystem::path FilePath() const { return folder_ / kFileName; }
  // The path the damaged file was moved to by the last Open, or empty.
  const std::filesystem::path& MovedAside() const { return movedAside_; }

  // A key holds either a text or an integer; reading it as the other kind gives the default.
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  void SetString(std::string_view key, std::string_view value);
  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
  void SetInt(std::string_view key, int32_t value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Flushes every change to disk atomically and durably. Returns false (and logs why) when
  // the store is not open or the write failed; the changes stay pending for the next Save.
  // A background flush still queued is finished first.
  bool Save();
  // The same flush, done by the store's own writer thread: the content is taken now and the
  // call returns at once, so a slow disk (two fsyncs per flush) never holds up a frame. Flushes
  // queued faster than the disk takes them are merged, the newest content winning; each one
  // written is a whole store, so the file always holds one complete state. Save, Close and
  // Open wait for the queued flush. False when the store is not open, or when the previous
  // background flush failed (logged now; its changes are in this one again).
  bool SaveInBackground();
  // Waits until the queued background flush is on disk. False when it failed (logged; the
  // changes stay pending for the next Save).
  bool WaitForBackgroundSave();

  const PreferenceMap& Values() const { return values_; }

 private:
  std::filesystem::path folder_;
  std::filesystem::path movedAside_;
  PreferenceMap values_;
  int lockFd_ = -1;
  bool dirty_ = false;
  std::unique_ptr<BackgroundFileWriter> writer_;  // made by the first SaveInBackground
  // Waits for the writer; when its last flush failed, logs why and marks the store dirty.
  bool SettleWriter();
};

}  // namespace tz
