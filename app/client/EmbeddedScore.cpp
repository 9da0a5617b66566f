#include "EmbeddedScore.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "server/common/JsonLog.h"

namespace tz::client {

namespace {

// Where the running embedded service writes its address, for the other clients of this user.
std::filesystem::path DiscoveryFile() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::filesystem::path dir = runtime && *runtime ? std::filesystem::path(runtime) / "tramzoom"
                                                  : std::filesystem::temp_directory_path() /
                                                        ("tramzoom-" + std::to_string(::getuid()));
  return dir / "score-service";
}

// True when something accepts connections on 127.0.0.1:port.
bool Listening(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  bool up = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(fd);
  return up;
}

// The address another client's service left, when that service still answers.
std::string RunningService(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string base;
  std::getline(in, base);
  const std::string prefix = "http://127.0.0.1:";
  if (base.rfind(prefix, 0) != 0 || base.back() != '/') return {};
  int port = std::atoi(base.c_str() + prefix.size());
  return port > 0 && port < 65536 && Listening(port) ? base : std::string();
}

}  // namespace

EmbeddedScore StartEmbeddedScore(const std::filesystem::path& dataDir,
                                 const std::string& contentDir, bool headless) {
  EmbeddedScore e;
  // The service's own lines would mix with the game's output; only its problems show.
  server::SetLogLevel(server::LogLevel::Warn);
  std::filesystem::path discovery = DiscoveryFile();
  if (!headless) {
    e.base = RunningService(discovery);
    if (!e.base.empty()) {
      e.note = "using the score service another client runs on " + e.base;
      return e;
    }
  }
  score::ScoreServiceOptions o;
  o.listen = "127.0.0.1:0";
  o.dataDir = dataDir.string();
  o.offersPath = (std::filesystem::path(contentDir) / "offers" / "offers.json").string();
  o.threads = 2;
  o.dbReaders = 2;
  o.maxQueue = 1000;
  std::string error;
  e.service = score::ScoreService::Start(o, error);
  if (!e.service) {
    e.note = "no embedded score service: " + error;
    return e;
  }
  e.base = e.service->baseAddress();
  e.note = "embedded score service on " + e.base;
  if (!headless) {
    // Written whole under another name, then renamed: a reader sees the old or the new one.
    std::error_code ec;
    std::filesystem::create_directories(discovery.parent_path(), ec);
    std::filesystem::path temp = discovery;
    temp += "." + std::to_string(::getpid());
    { std::ofstream(temp) << e.base << "\n"; }
    std::filesystem::rename(temp, discovery, ec);
  }
  return e;
}

}  // namespace tz::client

#include "ClientApp.h"
#include "engine/core/Log.h"
#include "engine/platform/Location.h"
#include "game/core/Modules.h"
#include "game/online/GetCountryPlayer.h"

namespace tz::client {

void ClientApp::StartOnlineServices(const std::string& dataDir) {
  if (!opt_.geocoder.empty()) GetCountryPlayer::linkGeocode = opt_.geocoder;
  SetDeviceLocation(ParseLocation(opt_.location));
  if (!opt_.location.empty() && !DeviceLocation())
    Log().warn("--location must be LAT,LON in degrees; location access stays off");
  if (!opt_.scoreService.empty() && opt_.scoreService != "embedded") {
    Modules::SetScoreServiceBase(opt_.scoreService);
    return;
  }
  // A headless run (tests, bots) keeps the default address, so its dumps repeat exactly,
  // unless it asks for a service of its own with --score-service embedded.
  if (opt_.headless && opt_.scoreService.empty()) return;
  EmbeddedScore e = StartEmbeddedScore(dataDir, opt_.content, opt_.headless);
  Log().info("{}", e.note);
  scoreService_ = std::move(e.service);
  if (!e.base.empty()) Modules::SetScoreServiceBase(e.base);
}

}  // namespace tz::client
