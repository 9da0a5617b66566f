/*
 * Shows the panel's caption and hands the counting to a clone of the effect object, which is told
 * its starting number and its panel before it is switched on.
 */
#include "game/screens/MessageTimeCount.h"

#include "engine/core/World.h"
#include "game/i18n/AllLanguages.h"
#include "game/screens/UpdateCountTime.h"

namespace tz {

TZ_REFLECT(MessageTimeCount) {
  t.Field("effectTimeShow", &MessageTimeCount::effectTimeShow)
      .Field("pointShow", &MessageTimeCount::pointShow)
      .Field("numberBegin", &MessageTimeCount::numberBegin)
      .Field("textStartIn", &MessageTimeCount::textStartIn)
      .Method("StartCount", &MessageTimeCount::StartCount);
}

void MessageTimeCount::StartCount() {
  AllLanguages::SetLabel(textStartIn, "playStartIn", LangFont::B);
  if (!effectTimeShow) {
    world().clock().timeScale = 1.0f;  // nothing to count with: resume at once
    gameObject()->SetActive(false);
    return;
  }
  GameObject* effect = world().Clone(effectTimeShow, gameObject());
  effect->transform().setLocalPosition(pointShow);
  if (auto* u = effect->GetComponent<UpdateCountTime>()) {
    u->parentMe = gameObject();
    u->timeBegin = numberBegin;
  }
  // Comes last, so that a clone of an inactive template has its position and fields by the time it
  // wakes.
  effect->SetActive(true);
}

}  // namespace tz
