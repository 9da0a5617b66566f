#include "game/progression/ADSController.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Adverts.h"
#include "game/i18n/AllLanguages.h"

namespace tz {

TZ_REFLECT(ADSController) {
  t.Field("standInOutcome", &ADSController::standInOutcome)
      .Field("standInSeconds", &ADSController::standInSeconds)
      .Field("panelVideo", &ADSController::panelVideo)
      .Field("textVideo", &ADSController::textVideo)
      .Field("textAdvert", &ADSController::textAdvert)
      .Field("requests", &ADSController::requests)
      .Field("lastOutcome", &ADSController::lastOutcome)
      .Method("ButtonCloseVideo", &ADSController::ButtonCloseVideo)
      .Method("SetStandInOutcome", &ADSController::SetStandInOutcome);
}

ADSController* ADSController::Find(World& world) {
  GameObject* g = world.Find("FreeRewards");
  return g ? g->GetComponent<ADSController>() : nullptr;
}

void ADSController::Awake() {
  // The world's default stand-in (2 s, watched) serves every page; a scene that sets another
  // one gets it.
  if (standInOutcome != "completed" || standInSeconds != 2.0f) ApplyStandIn();
}

// The world's adverts get the stand-in this scene describes (until a real network is linked,
// the stand-in is the backend), unless a video is showing.
void ADSController::ApplyStandIn() {
  Adverts& ads = Adverts::Of(world());
  if (ads.rewardedPlaying() || std::string_view(ads.backendName()) != "stand-in") return;
  AdvertOutcome o;
  if (!ParseAdvertOutcome(standInOutcome, o)) {
    Log().warn("ADSController: unknown stand-in outcome '{}', videos complete", standInOutcome);
    o = AdvertOutcome::completed;
  }
  Adverts::Install(world(), MakeStandInAdvertBackend(std::max(0.0f, standInSeconds), o));
}

void ADSController::SetStandInOutcome(std::string outcome) {
  standInOutcome = std::move(outcome);
  ApplyStandIn();
}

void ADSController::RequestRewardBasedVideo(bool, std::function<void(bool)> handler) {
  if (handler_) {
    if (handler) handler(false);
    return;
  }
  std::weak_ptr<void> alive = lifeToken();
  handler_ = std::move(handler);
  bool started = Adverts::Of(world()).ShowRewardedVideo([this, alive](bool watched) {
    if (alive.expired()) return;  // the scene went away while the video showed
    lastOutcome = watched ? "completed" : closed_ ? "closedEarly" : "failed";
    auto h = std::move(handler_);
    handler_ = nullptr;
    if (h) h(watched);
  });
  if (!started) {
    // Another page's video is showing: this request is refused.
    lastOutcome = "failed";
    auto h = std::move(handler_);
    handler_ = nullptr;
    if (h) h(false);
    return;
  }
  ++requests;
  closed_ = false;
  startedAt_ = world().clock().unscaledTime();
}

void ADSController::ButtonCloseVideo() {
  if (!handler_) return;
  closed_ = true;
  Adverts::Of(world()).CloseRewardedVideo();
}

void ADSController::Update() {
  bool showing = handler_ && Adverts::Of(world()).rewardedPlaying();
  if (panelVideo && panelVideo->activeSelf() != showing) {
    panelVideo->SetActive(showing);
    if (showing && textAdvert) AllLanguages::SetLabel(textAdvert, "menuAdvert", LangFont::A);
  }
  if (showing && textVideo) {
    double left = standInSeconds - (world().clock().unscaledTime() - startedAt_);
    textVideo->text = std::to_string(static_cast<int>(std::max(0.0, left) + 0.999));
  }
}

}  // namespace tz
