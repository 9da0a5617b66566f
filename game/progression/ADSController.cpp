#include "game/progression/ADSController.h"

#include <memory>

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
  // A request of an earlier scene (its requester gone) must not report into this one.
  Adverts().Cancel();
  ApplyStandIn();
}

void ADSController::OnDestroy() {
  if (handler_) Adverts().Cancel();
  handler_ = nullptr;
}

void ADSController::ApplyStandIn() {
  auto* standIn = dynamic_cast<StandInAdverts*>(&Adverts());
  if (!standIn) return;
  AdvertOutcome o;
  if (!ParseAdvertOutcome(standInOutcome, o)) {
    Log().warn("ADSController: unknown stand-in outcome '{}', videos complete", standInOutcome);
    o = AdvertOutcome::completed;
  }
  standIn->outcome = o;
  standIn->videoSeconds = standInSeconds > 0.0f ? standInSeconds : 0.0f;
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
  ++requests;
  handler_ = std::move(handler);
  std::weak_ptr<void> alive = lifeToken();
  Adverts().ShowRewardedVideo([this, alive](AdvertOutcome o) {
    if (alive.expired()) return;  // the scene went away while the video showed
    lastOutcome = AdvertOutcomeName(o);
    auto h = std::move(handler_);
    handler_ = nullptr;
    if (h) h(o == AdvertOutcome::completed);
  });
}

void ADSController::ButtonCloseVideo() { Adverts().CloseVideo(); }

void ADSController::Update() {
  Adverts().Step(world().clock().unscaledDeltaTime());
  bool showing = Adverts().Showing();
  if (panelVideo && panelVideo->activeSelf() != showing) {
    panelVideo->SetActive(showing);
    if (showing && textAdvert) AllLanguages::SetLabel(textAdvert, "menuAdvert", LangFont::A);
  }
  if (showing && textVideo)
    textVideo->text = std::to_string(static_cast<int>(Adverts().SecondsLeft() + 0.999f));
}

}  // namespace tz
