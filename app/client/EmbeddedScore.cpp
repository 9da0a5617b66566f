#include "EmbeddedScore.h"

#include "ClientApp.h"
#include "SharedScoreService.h"
#include "engine/core/Log.h"
#include "engine/platform/Location.h"
#include "game/core/Modules.h"
#include "game/online/GetCountryPlayer.h"
#include "server/common/JsonLog.h"

namespace tz::client {

EmbeddedScore StartEmbeddedScore(const std::filesystem::path& dataDir,
                                 const std::string& contentDir) {
  EmbeddedScore e;
  // The service's own lines would mix with the game's output; only its problems show.
  server::SetLogLevel(server::LogLevel::Warn);
  score::ScoreServiceOptions o;
  o.listen = "127.0.0.1:0";  // a port of its own, never one another client may hold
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
  return e;
}

// Which score service the links point at: an address given, the service a windowed client
// shares with the others of this user (SharedScoreService.h), a private one (headless with
// --score-service embedded) or, headless with none asked for, none at all.
void ClientApp::StartOnlineServices(const std::string& dataDir) {
  if (!opt_.geocoder.empty()) GetCountryPlayer::linkGeocode = opt_.geocoder;
  SetDeviceLocation(ParseLocation(opt_.location));
  if (!opt_.location.empty() && !DeviceLocation())
    Log().warn("--location must be LAT,LON in degrees; location access stays off");
  if (!opt_.scoreService.empty() && opt_.scoreService != "embedded") {
    Modules::SetScoreServiceBase(opt_.scoreService);
    return;
  }
  // A headless run (tests, bots) with no address has no score service: the links stay empty,
  // so it sends nothing (no post to a port another program may hold) and its dumps repeat
  // exactly, the score features in their offline state. --score-service embedded gives it a
  // service of its own; it never shares. A windowed client whose service could not start is
  // offline the same way.
  if (opt_.headless && opt_.scoreService.empty()) return;
  scoreService_ = std::make_unique<SharedScoreService>(
      dataDir, opt_.content,
      opt_.headless ? std::filesystem::path() : SharedScoreService::DefaultDiscoveryFile());
  scoreService_->Join();
  Log().info("{}", scoreService_->note());
  if (!scoreService_->base().empty()) Modules::SetScoreServiceBase(scoreService_->base());
}

void ClientApp::WatchScoreService(double now) {
  if (!scoreService_ || !scoreService_->Watch(now)) return;
  Log().info("{}", scoreService_->note());
  Modules::SetScoreServiceBase(scoreService_->base());
}

}  // namespace tz::client
