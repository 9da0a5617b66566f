// The free rewards' side of the world's adverts (engine/platform/Adverts): it asks for rewarded
// videos and hands each answer to the requester's handler once, on the main thread. While the
// stand-in shows its "video" a full-screen panel counts down with a close button (closing
// early earns nothing).
#pragma once
#include <functional>
#include <string>

#include "engine/ui/Widgets.h"

namespace tz {

class ADSController : public Component {
  TZ_COMPONENT(ADSController)
 public:
  // How the stand-in's videos end ("completed", "failed", "closedEarly") and how long they
  // are; applied to the stand-in when the scene starts and by SetStandInOutcome.
  std::string standInOutcome = "completed";
  float standInSeconds = 2.0f;       // the world's default stand-in plays 2 s
  GameObject* panelVideo = nullptr;  // the stand-in's full-screen "video"
  Text* textVideo = nullptr;         // its countdown
  Text* textAdvert = nullptr;        // its title
  int requests = 0;                  // videos asked for
  std::string lastOutcome;           // the outcome of the last video, for the dumps

  void Awake() override;
  void Update() override;
  // Asks for a video (shown as soon as it has loaded); `handler` gets true only when it was
  // watched to the end. A request while one is pending is refused (handler false).
  void RequestRewardBasedVideo(bool autoShow, std::function<void(bool)> handler);
  // The stand-in panel's close button.
  void ButtonCloseVideo();
  void SetStandInOutcome(std::string outcome);
  bool Pending() const { return static_cast<bool>(handler_); }
  static ADSController* Find(World& world);

 private:
  void ApplyStandIn();
  std::function<void(bool)> handler_;
  double startedAt_ = 0.0;  // unscaled time of the video's request
  bool closed_ = false;     // the player closed the video
};

}  // namespace tz
