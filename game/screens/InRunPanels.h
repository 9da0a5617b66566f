// The in-run panels of the head-up display: the power-up timer panels (PanelShowUseItem), the
// item buttons (ButtonItemBuy), the points pop-up's count-up text (EffectUpScore) and the
// open-and-close effect of full-screen panels (RunEffectPanel).
#pragma once
#include <string>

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

// A button that spends an item bought in the shop: "headStart" or "scoreBooster".
class ButtonItemBuy : public Component {
  TZ_COMPONENT(ButtonItemBuy)
 public:
  std::string codeItem;

  void ClickButton();
  void AddForeDown();
  void RemoveGuide();
};

// Counts a text up to a number while it swells and shrinks in colour and size.
class EffectUpScore : public Component {
  TZ_COMPONENT(EffectUpScore)
 public:
  int timeEffect = 10;
  int runTime = 0;
  int timeHalfEffect = 5;
  Vec4 colorEffect{1.0f, 0.92f, 0.016f, 1.0f};
  int addSizeFont = 5;
  Text* myText = nullptr;
  bool mesEffect = false;
  Vec4 oldColor{1.0f};
  float oldSize = 20.0f;
  float stepScore = 0.0f;
  Vec4 stepColor{0.0f};
  float stepSize = 0.0f;
  bool runUp = true;
  float scoreNew = 0.0f;
  float scoreRun = 0.0f;

  void Start() override;
  void FixedUpdate() override;
  void StartEffect(float score);

 private:
  bool started_ = false;
  void TakeText();
};

// Opens a full-screen panel when it starts and destroys it after `timeRun` seconds.
class RunEffectPanel : public Component {
  TZ_COMPONENT(RunEffectPanel)
 public:
  bool startOpen = true;
  float timeRun = 1.1f;

  void Start() override;
  void CallClose();
  void DestroyPanelEffect();
};

// Fires a trigger on the object's animator, when it has one.
void FireTrigger(GameObject* g, const std::string& trigger);
void ResetTrigger(GameObject* g, const std::string& trigger);

void RegisterInRunScreenTypes();

}  // namespace tz
