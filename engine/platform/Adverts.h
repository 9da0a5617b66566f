// Adverts: the banner and the rewarded video a page asks for. A phone build plugs its advert
// SDK in as a backend; the desktop and headless runs use the stand-in, which shows no picture
// but keeps the banner's state and "plays" a rewarded video for a few seconds of real time
// before it reports the video watched, so the reward paths run as they do on a phone (it can
// also be set to fail, or to be closed half way, as a player who leaves early; the player may
// close its video too). The null backend has no adverts at all: every video ends unwatched.
// Only a video watched to the end (`watched` true) earns a reward.
#pragma once
#include <functional>
#include <memory>

#include "engine/core/World.h"
#include "engine/platform/AdvertBackend.h"

namespace tz {

class Adverts : public System {
 public:
  explicit Adverts(std::unique_ptr<AdvertBackend> backend, World& world);
  // The world's adverts; installs the stand-in the first time.
  static Adverts& Of(World& world);
  static Adverts& Install(World& world, std::unique_ptr<AdvertBackend> backend);

  void RequestBanner();
  void DestroyBanner();
  bool bannerShown() const { return banner_; }

  // One rewarded video at a time: a request while one plays is refused (false) and its
  // handler never called. `ended(watched)` runs on the main thread in a later frame.
  bool ShowRewardedVideo(std::function<void(bool watched)> ended);
  bool rewardedPlaying() const { return playing_; }
  // The player's close button on the video showing (it ends unwatched).
  void CloseRewardedVideo();
  int rewardedShown() const { return rewardedShown_; }
  const char* backendName() const { return backend_->name(); }

  void FrameStart() override;

 private:
  std::unique_ptr<AdvertBackend> backend_;
  World& world_;
  bool banner_ = false;
  bool playing_ = false;
  int rewardedShown_ = 0;
};

}  // namespace tz
