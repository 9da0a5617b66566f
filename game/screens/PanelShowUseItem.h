// A power-up's timer panel on the head-up display (PanelShowUseItem).
#pragma once
#include "engine/core/Reflection.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameEnums.h"

namespace tz {

// One running power-up: its icon, a bar that empties as its time runs out, and the end of the
// power-up when it is empty. Added by code to each copy of a timer panel template.
class PanelShowUseItem : public Component {
  TZ_COMPONENT(PanelShowUseItem)
 public:
  int numberSlot = 0;  // even: left column, odd: right column; row = slot / 2
  TypeItems codeItemNow = TypeItems::coin;
  Vec2 timeUseItem{0.0f};  // (shortest, longest) seconds
  int totalTime = 0;       // drawn duration in physics steps
  int runTimeCool = 0;     // steps counted so far
  Image* imgProgressBar = nullptr;
  bool handleContent = true;

  void Start() override;
  void FixedUpdate() override;

  void ResetTime(Vec2 newTime);
  void SetClosePanel();
  void DestroyPanel();
  void RemovePanel(bool handleContentInput);
  // The push that settles a panel in its column.
  void PushDown();
  bool closing() const { return closing_; }

 private:
  bool closing_ = false;
};

}  // namespace tz
