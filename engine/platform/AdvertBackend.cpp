/*
 * Two advert backends that need no SDK: one ends each video unwatched at the next poll, the other
 * times a pretended video by the clock passed to Poll. ShowRewarded only stores the handler, and
 * Poll calls it later.
 */
#include "engine/platform/AdvertBackend.h"

#include <utility>
#include <vector>

namespace tz {

namespace {

class NullAdvertBackend : public AdvertBackend {
 public:
  void ShowBanner(bool) override {}
  void ShowRewarded(std::function<void(bool)> ended) override {
    pending_.push_back(std::move(ended));
  }
  void Poll(double) override {
    // The list is emptied before the handlers run, so one that requests another video adds to a
    // fresh list, served at the next poll, and does not disturb this loop.
    auto due = std::move(pending_);
    pending_.clear();
    for (auto& f : due) f(false);
  }
  const char* name() const override { return "null"; }

 private:
  std::vector<std::function<void(bool)>> pending_;
};

class StandInAdvertBackend : public AdvertBackend {
 public:
  StandInAdvertBackend(double seconds, AdvertOutcome outcome)
      : seconds_(seconds), outcome_(outcome) {}
  void ShowBanner(bool) override {}
  void ShowRewarded(std::function<void(bool)> ended) override {
    ended_ = std::move(ended);
    start_ = -1.0;  // the clock of the next poll starts it
    closed_ = false;
  }
  // With 2 seconds and a first poll at 10.0, a completed video ends watched at the first poll from
  // 12.0 on, and a closedEarly one unwatched from 11.0 on. A closed or failed video skips the
  // waiting.
  void Poll(double now) override {
    if (!ended_) return;
    if (start_ < 0.0) start_ = now;
    double played = now - start_;
    bool watched = false;
    if (closed_ || outcome_ == AdvertOutcome::failed) {
      watched = false;
    } else if (outcome_ == AdvertOutcome::closedEarly) {
      if (played < 0.5 * seconds_) return;
    } else {
      if (played < seconds_) return;
      watched = true;
    }
    // The handler is moved out before the call, so it may start a new video without that one being
    // wiped afterwards.
    auto f = std::move(ended_);
    ended_ = nullptr;
    f(watched);
  }
  void Close() override {
    if (ended_) closed_ = true;
  }
  const char* name() const override { return "stand-in"; }

 private:
  double seconds_;
  AdvertOutcome outcome_;
  double start_ = -1.0;
  bool closed_ = false;
  std::function<void(bool)> ended_;
};

}  // namespace

std::unique_ptr<AdvertBackend> MakeNullAdvertBackend() {
  return std::make_unique<NullAdvertBackend>();
}

std::unique_ptr<AdvertBackend> MakeStandInAdvertBackend(double seconds, AdvertOutcome outcome) {
  return std::make_unique<StandInAdvertBackend>(seconds, outcome);
}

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
  // Matching is case-sensitive, and an unknown name leaves out untouched.
  if (name == "completed" || name == "complete")
    out = AdvertOutcome::completed;
  else if (name == "failed" || name == "fail")
    out = AdvertOutcome::failed;
  else if (name == "closedEarly" || name == "close")
    out = AdvertOutcome::closedEarly;
  else
    return false;
  return true;
}

}  // namespace tz
