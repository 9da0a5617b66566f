// What shows the adverts: a phone build plugs its advert SDK in as such a backend; the desktop and
// headless runs use the stand-in, which shows no picture but keeps the banner's state and "plays" a
// rewarded video for a few seconds of real time before it reports the video watched, so the reward
// paths run as they do on a phone (it can also be set to fail, or to be closed half way, as a
// player who leaves early; the player may close its video too). The null backend has no adverts at
// all: every video ends unwatched. Only a video watched to the end (`watched` true) earns a reward.
#pragma once
#include <functional>
#include <memory>
#include <string_view>

namespace tz {

// How the stand-in's videos end: watched to the end, not shown at all, or closed half way.
enum class AdvertOutcome { completed, failed, closedEarly };
const char* AdvertOutcomeName(AdvertOutcome o);
// "completed", "failed", "closedEarly" (also "complete", "fail", "close"); false for others.
bool ParseAdvertOutcome(std::string_view name, AdvertOutcome& out);

class AdvertBackend {
 public:
  virtual ~AdvertBackend() = default;
  virtual void ShowBanner(bool shown) = 0;
  // Starts a rewarded video; `ended(watched)` is called later from Poll (never from inside
  // this call), exactly once.
  virtual void ShowRewarded(std::function<void(bool watched)> ended) = 0;
  // `now`: seconds of unscaled time.
  virtual void Poll(double now) = 0;
  // The player closes the video showing: it ends unwatched at the next poll.
  virtual void Close() {}
  virtual const char* name() const = 0;
};

// No adverts: banners never show, a rewarded video ends unwatched at the next poll.
std::unique_ptr<AdvertBackend> MakeNullAdvertBackend();
// Banners are only noted; a rewarded video "plays" for `seconds` and ends watched, or as
// `outcome` says (failed: unwatched at the next poll; closedEarly: unwatched half way).
std::unique_ptr<AdvertBackend> MakeStandInAdvertBackend(
    double seconds = 2.0, AdvertOutcome outcome = AdvertOutcome::completed);

}  // namespace tz
