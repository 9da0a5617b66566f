#include "engine/platform/Adverts.h"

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

void Adverts::CloseRewardedVideo() {
  if (playing_) backend_->Close();
}

Adverts::Adverts(std::unique_ptr<AdvertBackend> backend, World& world)
    : backend_(std::move(backend)), world_(world) {}

Adverts& Adverts::Of(World& world) {
  if (Adverts* a = world.GetSystem<Adverts>()) return *a;
  return Install(world, MakeStandInAdvertBackend());
}

Adverts& Adverts::Install(World& world, std::unique_ptr<AdvertBackend> backend) {
  if (Adverts* a = world.GetSystem<Adverts>()) {
    a->backend_ = std::move(backend);
    a->playing_ = false;
    return *a;
  }
  return *world.AddSystem(std::make_unique<Adverts>(std::move(backend), world));
}

void Adverts::RequestBanner() {
  banner_ = true;
  backend_->ShowBanner(true);
}

void Adverts::DestroyBanner() {
  banner_ = false;
  backend_->ShowBanner(false);
}

bool Adverts::ShowRewardedVideo(std::function<void(bool)> ended) {
  if (playing_) return false;
  playing_ = true;
  ++rewardedShown_;
  backend_->ShowRewarded([this, ended = std::move(ended)](bool watched) {
    playing_ = false;
    if (ended) ended(watched);
  });
  return true;
}

void Adverts::FrameStart() { backend_->Poll(world_.clock().unscaledTime()); }

}  // namespace tz
