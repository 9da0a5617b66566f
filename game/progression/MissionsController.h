// The missions dialog: the current mission offer (the item to pick up, how many, the reward)
// from the score service's GetMissions.php, taken with Apply and dropped with Cancel.
#pragma once
#include "game/progression/OfferDialog.h"

namespace tz {

class MissionsController : public OfferDialog {
  TZ_COMPONENT(MissionsController)
 public:
  Image* iconRequire = nullptr;
  Text* numRequire = nullptr;
  Image* iconResult = nullptr;
  Text* numResult = nullptr;

  void SetValueContent(const std::string& dataString) override;

 protected:
  OfferSide Side() const override;
};

}  // namespace tz
