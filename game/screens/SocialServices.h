// What the screens ask of the social module above them: the interstitial advert after runs and
// the video-sharing button of the pause dialog. That module registers its implementation;
// until one is registered there is nothing to show and the screens go on without it (the
// advert pace is counted either way).
#pragma once

namespace tz {

class SocialServices {
 public:
  virtual ~SocialServices() = default;

  // Shows an interstitial advert now, when one is loaded.
  virtual void ShowInterstitial() = 0;
  // The advert check of going home from the pause dialog.
  virtual void CheckShowAds() = 0;
  // Sets the pause dialog's share-video button from whether a recording exists.
  virtual void SetStatusButShareVideo() = 0;

  // The registered services (null until one is set); the caller keeps them alive.
  static SocialServices* Get();
  static void Set(SocialServices* services);
};

}  // namespace tz
