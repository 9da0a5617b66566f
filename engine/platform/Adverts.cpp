#include "engine/platform/Adverts.h"

#include <utility>

namespace tz {

const char* AdvertOutcomeName(AdvertOutcome o) {
  switch (o) {
    case AdvertOutcome::completed:
      return "completed";
    case AdvertOutcome::failed:
      return "failed";
    case AdvertOutcome::closedEarly:
      return "closedEarly";
  }
  return "failed";
}

bool ParseAdvertOutcome(std::string_view name, AdvertOutcome& out) {
  if (name == "completed" || name == "complete") {
    out = AdvertOutcome::completed;
  } else if (name == "failed" || name == "fail") {
    out = AdvertOutcome::failed;
  } else if (name == "closedEarly" || name == "close") {
    out = AdvertOutcome::closedEarly;
  } else {
    return false;
  }
  return true;
}

void NullAdverts::ShowRewardedVideo(Done done) { pending_ = std::move(done); }

void NullAdverts::Step(float) {
  if (!pending_) return;
  Done d = std::move(pending_);
  pending_ = nullptr;
  d(AdvertOutcome::failed);
}

void StandInAdverts::ShowRewardedVideo(Done done) {
  if (playing_ || refused_) {
    // One video at a time: the extra request fails without touching the one showing.
    if (!refused_) refused_ = std::move(done);
    return;
  }
  playing_ = std::move(done);
  closed_ = false;
  left_ = videoSeconds;
  // A failing network shows nothing: the request fails at the next step.
  if (outcome == AdvertOutcome::failed) left_ = 0.0f;
}

void StandInAdverts::Report(Done& d, AdvertOutcome o) {
  Done call = std::move(d);
  d = nullptr;
  if (call) call(o);
}

void StandInAdverts::Step(float seconds) {
  if (refused_) Report(refused_, AdvertOutcome::failed);
  if (!playing_) return;
  if (closed_) {
    Report(playing_, AdvertOutcome::closedEarly);
    return;
  }
  if (seconds > 0.0f) left_ -= seconds;
  if (outcome == AdvertOutcome::failed) {
    Report(playing_, AdvertOutcome::failed);
  } else if (outcome == AdvertOutcome::closedEarly && left_ <= 0.5f * videoSeconds) {
    // A stand-in set to close early is closed half way, as an impatient player would.
    Report(playing_, AdvertOutcome::closedEarly);
  } else if (left_ <= 0.0f) {
    Report(playing_, outcome);
  }
}

void StandInAdverts::CloseVideo() {
  if (playing_) closed_ = true;
}

void StandInAdverts::Cancel() {
  playing_ = nullptr;
  refused_ = nullptr;
  closed_ = false;
  left_ = 0.0f;
}

namespace {
std::unique_ptr<AdvertProvider>& Slot() {
  static std::unique_ptr<AdvertProvider> p = std::make_unique<StandInAdverts>();
  return p;
}
}  // namespace

AdvertProvider& Adverts() { return *Slot(); }

void SetAdverts(std::unique_ptr<AdvertProvider> provider) {
  Slot() = provider ? std::move(provider) : std::make_unique<StandInAdverts>();
}

}  // namespace tz
