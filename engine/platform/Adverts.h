// Adverts as the game asks for them: a rewarded video that reports how it ended. Only a video
// watched to the end (`completed`) earns its reward; one that could not be shown (`failed`)
// or that the player closed early (`closedEarly`) earns nothing. Outcomes are reported on the
// main thread from Step, never from inside Show.
//
// Backends: `NullAdverts` (no advert network: every request fails at once) and
// `StandInAdverts` (until a real network is linked: a "video" of a set length with a set
// outcome, which the player may also close early). The process-wide provider is a stand-in
// that completes after 3 s until replaced.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tz {

enum class AdvertOutcome { completed, failed, closedEarly };

// "completed", "failed", "closedEarly".
const char* AdvertOutcomeName(AdvertOutcome o);
// The outcome of a name (also "complete", "fail", "close"); false when it names none.
bool ParseAdvertOutcome(std::string_view name, AdvertOutcome& out);

class AdvertProvider {
 public:
  using Done = std::function<void(AdvertOutcome)>;
  virtual ~AdvertProvider() = default;
  // Loads and shows a rewarded video; `done` is called exactly once, from a later Step (a
  // request while a video shows fails).
  virtual void ShowRewardedVideo(Done done) = 0;
  // Advances the video by `seconds` of real time and reports outcomes that are due.
  virtual void Step(float seconds) = 0;
  // The player closes the video showing now (it ends `closedEarly` at the next Step).
  virtual void CloseVideo() = 0;
  // Drops a request without reporting it (its requester is gone).
  virtual void Cancel() = 0;
  virtual bool Showing() const = 0;
  // Seconds left of the video showing, 0 when none.
  virtual float SecondsLeft() const = 0;
};

class NullAdverts final : public AdvertProvider {
 public:
  void ShowRewardedVideo(Done done) override;
  void Step(float seconds) override;
  void CloseVideo() override {}
  void Cancel() override { pending_ = nullptr; }
  bool Showing() const override { return false; }
  float SecondsLeft() const override { return 0.0f; }

 private:
  Done pending_;
};

class StandInAdverts final : public AdvertProvider {
 public:
  AdvertOutcome outcome = AdvertOutcome::completed;  // how the next videos end by themselves
  float videoSeconds = 3.0f;                         // length of a video

  void ShowRewardedVideo(Done done) override;
  void Step(float seconds) override;
  void CloseVideo() override;
  void Cancel() override;
  bool Showing() const override { return static_cast<bool>(playing_); }
  float SecondsLeft() const override { return playing_ ? left_ : 0.0f; }

 private:
  void Report(Done& d, AdvertOutcome o);
  Done playing_;  // the video showing
  Done refused_;  // a request made while one showed: failed at the next step
  float left_ = 0.0f;
  bool closed_ = false;
};

AdvertProvider& Adverts();
// Replaces the process-wide provider; null restores the default stand-in.
void SetAdverts(std::unique_ptr<AdvertProvider> provider);

}  // namespace tz
