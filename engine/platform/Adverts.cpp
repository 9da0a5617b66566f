/*
 * Lets one rewarded video run at a time on top of a replaceable backend. playing_ is set before
 * the backend is asked and cleared by the wrapped handler, which runs from the poll in FrameStart.
 */
#include "engine/platform/Adverts.h"

#include <utility>
#include <vector>

namespace tz {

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
    // The old backend takes its video with it; a flag left true would refuse later requests.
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
    // Cleared before the handler runs, so the handler itself can request the next video.
    playing_ = false;
    if (ended) ended(watched);
  });
  return true;
}

void Adverts::FrameStart() { backend_->Poll(world_.clock().unscaledTime()); }

}  // namespace tz
