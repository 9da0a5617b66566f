// The challenge dialog: the current word whose letters are to be picked up in order, from the
// score service's GetChallenge.php, taken with Apply and dropped with Cancel. Its reward is
// drawn at every run and not shown.
#pragma once
#include "game/progression/OfferDialog.h"

namespace tz {

class ChallengeController : public OfferDialog {
  TZ_COMPONENT(ChallengeController)
 public:
  Text* textValueText = nullptr;

  void SetValueContent(const std::string& dataString) override;

 protected:
  OfferSide Side() const override;
};

}  // namespace tz
