/*
 * Picks the score service a client uses, then keeps watch over it. Join settles the first address
 * and may wait; Watch is then stepped by its caller and handles one state per call: a take-over
 * that is starting, else a pending probe, else the timer for the next probe. Settle acts on a
 * probe's outcome, and Adopt installs a service of this client's own with its address and
 * advertises it. The starting thread works on copies of the folders and hands back its result
 * through a future, so the members need no lock.
 */
#include "SharedScoreService.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>

namespace tz::client {

namespace {

const std::string kLoopbackPrefix = "http://127.0.0.1:";

// The folder of the discovery file, made 0700 when missing; false unless it is a folder of
// this user that no one else may write (under /tmp another user could make it first and name
// a service of their own).
bool PrivateFolder(const std::filesystem::path& dir, bool create) {
  if (create) {
    std::error_code ec;
    std::filesystem::create_directories(dir.parent_path(), ec);
    ::mkdir(dir.c_str(), 0700);
  }
  // lstat does not follow links, so a symbolic link standing in the folder's place is refused as
  // not a directory.
  struct stat st {};
  return ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
         (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

SharedScoreService::SharedScoreService(std::filesystem::path dataDir, std::string contentDir,
                                       std::filesystem::path discoveryFile)
    : dataDir_(std::move(dataDir)),
      contentDir_(std::move(contentDir)),
      discovery_(std::move(discoveryFile)) {}

SharedScoreService::~SharedScoreService() {
  // A file that by now names another client's service is left in place for that client.
  if (own_.service && !discovery_.empty() && ReadAdvertised(discovery_) == base_) {
    std::error_code ec;
    std::filesystem::remove(discovery_, ec);
  }
  if (own_.service) own_.service->Stop();
}

std::filesystem::path SharedScoreService::DefaultDiscoveryFile() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) return std::filesystem::path(runtime) / "tramzoom" / "score-service";
  std::error_code ec;
  std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
  if (ec) tmp = "/tmp";
  return tmp / ("tramzoom-" + std::to_string(::getuid())) / "score-service";
}

int SharedScoreService::PortOf(const std::string& base) {
  // The + 2 stands for at least one digit and the closing slash, so a base with no port fails
  // here.
  if (base.rfind(kLoopbackPrefix, 0) != 0 || base.size() < kLoopbackPrefix.size() + 2 ||
      base.back() != '/')
    return 0;
  std::string digits =
      base.substr(kLoopbackPrefix.size(), base.size() - kLoopbackPrefix.size() - 1);
  // Five digits at most keep std::stoi from overflowing and throwing; 70000 passes this line and
  // is refused by the range check below.
  if (digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
  int port = std::stoi(digits);
  return port > 0 && port < 65536 ? port : 0;
}

std::string SharedScoreService::ReadAdvertised(const std::filesystem::path& file) {
  if (!PrivateFolder(file.parent_path(), false)) return {};
  std::ifstream in(file);
  std::string base;
  // A file that does not open leaves `base` empty, which PortOf turns into 0 and so into an empty
  // result.
  std::getline(in, base);
  return PortOf(base) > 0 ? base : std::string();
}

void SharedScoreService::Join() {
  if (!discovery_.empty()) {
    std::string advertised = ReadAdvertised(discovery_);
    // This can hold the caller for up to 500 ms; the probes in Watch do not wait.
    if (!advertised.empty() && LoopbackProbe::Answers(PortOf(advertised), 500)) {
      base_ = advertised;
      note_ = "using the score service another client runs on " + base_;
      return;
    }
  }
  StartOwn();
}

bool SharedScoreService::StartOwn() { return Adopt(StartEmbeddedScore(dataDir_, contentDir_)); }

bool SharedScoreService::Adopt(EmbeddedScore e) {
  // The note is taken even from a failed start, since it holds the reason; own_ and base_ then
  // keep their old values.
  note_ = e.note;
  if (!e.service) return false;
  own_ = std::move(e);
  base_ = own_.base;
  Advertise();
  return true;
}

// Written whole under another name, then renamed: a reader sees the old or the new address.
void SharedScoreService::Advertise() {
  if (discovery_.empty() || base_.empty() || !PrivateFolder(discovery_.parent_path(), true)) return;
  std::error_code ec;
  std::filesystem::path temp = discovery_;
  // The process id keeps two clients that advertise at once from writing the same temporary file.
  // It lies in the same folder, so the rename stays within one file system.
  temp += "." + std::to_string(::getpid());
  {
    std::ofstream out(temp);
    out << base_ << "\n";
    if (!out.flush()) return;
  }
  std::filesystem::rename(temp, discovery_, ec);
  if (ec) std::filesystem::remove(temp, ec);
}

bool SharedScoreService::Watch(double now) {
  if (discovery_.empty()) return false;
  if (starting_.valid()) {
    if (starting_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    std::string gone = base_;
    // get() empties the future whatever the outcome, so after a failure the next call goes on to
    // the probe timer.
    if (!Adopt(starting_.get())) return false;  // tried again at the next probe
    note_ = "the score service on " + gone + " stopped answering; " + note_;
    return true;
  }
  if (probing_) {
    LoopbackProbe::State s = probe_.Poll();
    if (s == LoopbackProbe::State::Pending && now - probeStart_ < kProbeTimeout) return false;
    probing_ = false;
    Settle(s == LoopbackProbe::State::Up);
    return false;
  }
  if (now < nextProbe_) return false;
  nextProbe_ = now + kProbeInterval;
  // An empty base_ gives port 0, which the probe reports as Down at once, so a client without a
  // service tries to start one at its next probe.
  int port = PortOf(base_);
  if (own_.service) {
    // The owner watches the advertisement rather than its own service, which is in process.
    std::string advertised = ReadAdvertised(discovery_);
    if (advertised == base_) return false;
    // The file names another service, or none that can be read (port 0). Another one is probed,
    // and while it answers the file is left alone and this client goes on with its own.
    port = PortOf(advertised);
    if (port == 0) {
      Advertise();
      return false;
    }
  }
  probe_.Start(port);
  LoopbackProbe::State s = probe_.Poll();
  if (s == LoopbackProbe::State::Pending) {
    probing_ = true;
    probeStart_ = now;
    return false;
  }
  Settle(s == LoopbackProbe::State::Up);
  return false;
}

void SharedScoreService::Settle(bool up) {
  if (up) return;
  if (own_.service) {  // the advertised service is gone: advertise this one instead
    Advertise();
    return;
  }
  // The future's destructor waits for the thread, so destroying this object during a take-over
  // blocks until the start has finished.
  starting_ = std::async(std::launch::async, StartEmbeddedScore, dataDir_, contentDir_);
}

}  // namespace tz::client
