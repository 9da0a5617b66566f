// The embedded score service as the windowed clients of one user share it. The client that
// starts one writes its address to a discovery file ($XDG_RUNTIME_DIR/tramzoom/score-service,
// else /tmp/tramzoom-UID/score-service); a client that finds the file and the port answering
// uses that service instead of starting its own. Watch, called every frame, probes the service
// in use once a second without blocking; when it stops answering (its client quit or crashed)
// this client starts its own on its own data folder (on a thread of its own, so no frame waits
// for the store to open), advertises it and reports the new address. A client that owns a service
// re-advertises it when the file is gone or names one that no longer answers, so after a race of
// two take-overs the file names one that answers. With no discovery file (a headless run) the
// service is private: started, never shared.
#pragma once
#include <filesystem>
#include <future>
#include <memory>
#include <string>

#include "EmbeddedScore.h"
#include "LoopbackProbe.h"

namespace tz::client {

class SharedScoreService {
 public:
  // `discoveryFile` empty: never shares (starts its own, advertises nothing).
  SharedScoreService(std::filesystem::path dataDir, std::string contentDir,
                     std::filesystem::path discoveryFile);
  SharedScoreService(const SharedScoreService&) = delete;
  SharedScoreService& operator=(const SharedScoreService&) = delete;
  // Withdraws the advertisement when it names this one's service, then stops that service.
  ~SharedScoreService();

  // Uses the advertised service when it answers, else starts one and advertises it. The base
  // address is empty when no service could start; note() says what happened.
  void Join();
  // A frame's check, `now` a wall clock in seconds: true when base() changed (a take-over).
  bool Watch(double now);

  const std::string& base() const { return base_; }
  const std::string& note() const { return note_; }
  bool ownsService() const { return own_.service != nullptr; }

  // The discovery file of this user.
  static std::filesystem::path DefaultDiscoveryFile();
  // The address a discovery file holds when it is one of an embedded service, else "".
  static std::string ReadAdvertised(const std::filesystem::path& file);
  // The port of "http://127.0.0.1:PORT/", else 0.
  static int PortOf(const std::string& base);

  static constexpr double kProbeInterval = 1.0;  // seconds between probes
  static constexpr double kProbeTimeout = 1.0;   // a connect pending this long is no answer

 private:
  bool StartOwn();
  // Makes `e` this client's service and advertises it; false when it did not start.
  bool Adopt(EmbeddedScore e);
  void Advertise();
  // A probe's outcome: begin a take-over from a service in use that is gone, or re-advertise
  // this one's in place of a dead advertised one.
  void Settle(bool up);

  std::filesystem::path dataDir_;
  std::string contentDir_;
  std::filesystem::path discovery_;
  EmbeddedScore own_;                    // empty while another client's service is used
  std::future<EmbeddedScore> starting_;  // a take-over's service, while it starts
  std::string base_;
  std::string note_;
  LoopbackProbe probe_;
  bool probing_ = false;
  double probeStart_ = 0.0;
  double nextProbe_ = 0.0;
};

}  // namespace tz::client
