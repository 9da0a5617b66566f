/*
 * Keeps the preferences in a map in memory and writes the whole map out as one text file. Open
 * takes a lock on the folder before it touches any file there, then parses the store; a store that
 * can't be read or parsed is renamed away and the map starts empty. Setters change only the map
 * and raise dirty_. Save writes on the calling thread, while SaveInBackground hands a finished
 * text to a writer and learns of a failure later, through SettleWriter or the next background
 * save, which raise dirty_ again. Close settles the writer before it releases the lock.
 */
#include "engine/platform/Preferences.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/BackgroundFileWriter.h"

namespace tz {
namespace {

// Takes the error number as an argument, so a caller can save errno before other calls change it.
std::string ErrnoText(std::string_view what, const std::filesystem::path& path, int err) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(err);
}

// Loops because one write may take fewer bytes than asked: of 10 bytes, a call that takes 4 leaves
// 6 for the next round. A call interrupted by a signal is repeated. On false, errno still holds
// the cause for the caller's message.
bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// A rename is a change to the folder, not to the file, so the folder itself has to be synced for
// the new name to last. `error` may be null.
bool FsyncFolder(const std::filesystem::path& folder, std::string* error) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = ErrnoText("cannot open folder", folder, errno);
    return false;
  }
  bool ok = ::fsync(fd) == 0;
  // The message is built before close, which may overwrite errno.
  if (!ok && error) *error = ErrnoText("cannot fsync folder", folder, errno);
  ::close(fd);
  return ok;
}

// Reads a whole file. Returns 1 when read, 0 when it does not exist, -1 on an error.
int ReadWholeFile(const std::filesystem::path& file, std::string& out, std::string& error) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // A missing file is the normal state of a first start, so it sets no error text.
    if (errno == ENOENT) return 0;
    error = ErrnoText("cannot open", file, errno);
    return -1;
  }
  out.clear();
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = ErrnoText("cannot read", file, errno);
      ::close(fd);
      return -1;
    }
    // A read of zero bytes is the end of the file; short reads before it are simply appended.
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return 1;
}

// Local time in a form that sorts by date and suits a file name, such as 20250102-030405. Two
// calls within one second give the same text, which MoveAside handles with its counter.
std::string TimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

}  // namespace

bool WriteFileAtomic(const std::filesystem::path& file, std::string_view content,
                     std::string* error) {
  std::filesystem::path folder = file.parent_path();
  // A bare file name has no parent path, and an empty path can't be opened for the folder sync.
  if (folder.empty()) folder = ".";
  std::filesystem::path temp = file;
  temp += ".tmp";
  // O_TRUNC drops whatever an earlier attempt left under this name, and mode 0600 keeps a newly
  // made file private to the user.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (error) *error = ErrnoText("cannot create", temp, errno);
    return false;
  }
  if (!WriteAll(fd, content)) {
    if (error) *error = ErrnoText("cannot write", temp, errno);
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  // The data must be on disk before the rename; otherwise a power loss could leave the final name
  // pointing at incomplete content.
  if (::fsync(fd) != 0) {
    if (error) *error = ErrnoText("cannot fsync", temp, errno);
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  // Close can report a late write error, so it is checked too while the old file is still in
  // place.
  if (::close(fd) != 0) {
    if (error) *error = ErrnoText("cannot close", temp, errno);
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    if (error) *error = ErrnoText("cannot rename over", file, errno);
    ::unlink(temp.c_str());
    return false;
  }
  // The new content is in place; without this the rename itself may not survive power loss.
  return FsyncFolder(folder, error);
}

// For preferences.txt the first choice is preferences.damaged-20250102-030405.txt, then the same
// name with -2 after the stamp, and so on up to -999. The original extension stays last.
std::filesystem::path MoveAside(const std::filesystem::path& file) {
  std::filesystem::path base = file.parent_path() / file.stem();
  std::string stamp = ".damaged-" + TimeStamp();
  std::string ext = file.extension().string();
  for (int n = 1; n < 1000; ++n) {
    std::filesystem::path target = base;
    target += stamp;
    if (n > 1) {
      target += "-";
      target += std::to_string(n);
    }
    target += ext;
    std::error_code ec;
    // A name that can't be checked counts as taken, because rename would silently replace a file
    // already there.
    if (std::filesystem::exists(target, ec) || ec) continue;
    if (::rename(file.c_str(), target.c_str()) != 0) return {};
    // The move has already succeeded, so a failed folder sync is not reported.
    FsyncFolder(file.parent_path().empty() ? "." : file.parent_path(), nullptr);
    return target;
  }
  return {};
}

Preferences::Preferences() = default;
Preferences::~Preferences() { Close(); }

std::string Preferences::Open(const std::filesystem::path& folder) {
  // Settles and releases a store that is already open, so a failure further down leaves this
  // object closed.
  Close();
  movedAside_.clear();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return "cannot create the data folder " + folder.string() + ": " + ec.message();

  std::filesystem::path lockPath = folder / kLockName;
  int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return "cannot use the data folder: " + ErrnoText("cannot open", lockPath, errno);
  // LOCK_NB makes a second client fail at once instead of hanging until the first one ends.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved before close can change it; the test and the message below both need it.
    int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) {
      return "the data folder " + folder.string() +
             " is in use by another Tramzoom client; close that client or start this one "
             "with --data-dir and another folder";
    }
    return "cannot lock the data folder: " + ErrnoText("cannot lock", lockPath, err);
  }
  // From here IsOpen is true. folder_ must be set before FilePath is used below.
  lockFd_ = fd;
  folder_ = folder;
  values_.clear();
  dirty_ = false;

  // A temporary file left by a crash in the middle of a flush is never the live content.
  std::filesystem::path file = FilePath();
  std::filesystem::path temp = file;
  temp += ".tmp";
  ::unlink(temp.c_str());

  std::string text;
  std::string error;
  // Both a read error (-1) and a failed parse fall through to the move aside; only a missing file
  // (0) or a good parse returns early.
  int read = ReadWholeFile(file, text, error);
  if (read == 0) return {};
  if (read > 0) {
    PreferenceParseResult parsed = ParsePreferences(text);
    if (parsed.ok) {
      values_ = std::move(parsed.values);
      return {};
    }
    error = file.string() + " is damaged (" + parsed.error + ")";
  }
  // values_ is still empty here and dirty_ is false, so no new file is written until something
  // changes.
  movedAside_ = MoveAside(file);
  if (movedAside_.empty()) {
    Log().warn("preferences: {}; could not move it aside, starting with defaults", error);
  } else {
    Log().warn("preferences: {}; kept as {}, starting with defaults", error, movedAside_.string());
  }
  return {};
}

void Preferences::Close() {
  // A flush already handed to the writer is part of what was saved: it reaches the disk
  // before the folder is let go.
  SettleWriter();
  writer_.reset();
  if (lockFd_ >= 0) {
    ::close(lockFd_);  // closing the only descriptor releases the flock
    lockFd_ = -1;
  }
  values_.clear();
  dirty_ = false;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  if (it != values_.end()) {
    // get_if gives null when the key holds an integer, and the default is returned.
    if (const auto* text = std::get_if<std::string>(&it->second)) return *text;
  }
  return std::string(defaultValue);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
  // Replaces the kind as well as the value: a key that held an integer holds a text afterwards.
  values_.insert_or_assign(std::string(key), PreferenceValue(std::string(value)));
  dirty_ = true;
}

int32_t Preferences::GetInt(std::string_view key, int32_t defaultValue) const {
  auto it = values_.find(key);
  if (it != values_.end()) {
    if (const auto* number = std::get_if<int32_t>(&it->second)) return *number;
  }
  return defaultValue;
}

void Preferences::SetInt(std::string_view key, int32_t value) {
  values_.insert_or_assign(std::string(key), PreferenceValue(value));
  dirty_ = true;
}

bool Preferences::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Preferences::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  // Deleting a key that isn't there leaves the store clean and causes no write.
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void Preferences::DeleteAll() {
  values_.clear();
  dirty_ = true;
}

// True also when no background save was ever made. It blocks until the writer is done.
bool Preferences::SettleWriter() {
  if (!writer_) return true;
  std::string error;
  if (writer_->Wait(&error)) return true;
  Log().error("preferences: flush failed, changes kept in memory: {}", error);
  dirty_ = true;  // the failed content is still the store's: the next flush writes it again
  return false;
}

bool Preferences::WaitForBackgroundSave() { return SettleWriter(); }

bool Preferences::SaveInBackground() {
  if (!IsOpen()) {
    Log().warn("preferences: save without an open store, changes are not kept");
    return false;
  }
  bool ok = true;
  if (writer_) {
    // Only the outcome of a flush that has ended is looked at; one still running is not
    // waited for (its successor replaces whatever is queued behind it).
    std::string error;
    // A failure found here gives false even though the same changes are queued again just below.
    if (writer_->Failed(&error)) {
      Log().error("preferences: flush failed, changes kept in memory: {}", error);
      dirty_ = true;
      ok = false;
    }
  }
  if (!dirty_) return ok;
  if (!writer_) writer_ = std::make_unique<BackgroundFileWriter>();
  // The text is built on the calling thread, so later setters can't alter what was queued.
  writer_->Queue(FilePath(), SerializePreferences(values_));
  // Cleared before the write has ended; a failure raises it again when the outcome is next looked
  // at.
  dirty_ = false;
  return ok;
}

bool Preferences::Save() {
  if (!IsOpen()) {
    Log().warn("preferences: save without an open store, changes are not kept");
    return false;
  }
  // An older queued text must not land after the newer one written here. If that flush failed,
  // dirty_ is raised again and this call retries its content.
  SettleWriter();
  if (!dirty_) return true;
  std::string error;
  if (!WriteFileAtomic(FilePath(), SerializePreferences(values_), &error)) {
    Log().error("preferences: flush failed, changes kept in memory: {}", error);
    return false;
  }
  dirty_ = false;
  return true;
}

}  // namespace tz
