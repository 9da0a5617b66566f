/*
 * Shows a countdown number and, when it runs out, sets the game running again.
 */
#include "game/screens/UpdateCountTime.h"

#include <string>

#include "engine/core/World.h"

namespace tz {

TZ_REFLECT(UpdateCountTime) {
  t.ListInstances();  // dumps and script calls find it without a tree walk
  t.Field("parentMe", &UpdateCountTime::parentMe)
      .Field("timeBegin", &UpdateCountTime::timeBegin)
      .Field("myText", &UpdateCountTime::myText)
      .Method("UpdateValueCount", &UpdateCountTime::UpdateValueCount);
}

void UpdateCountTime::Start() {
  // A text set in the data is kept; otherwise the one on the same object is used.
  if (!myText) myText = gameObject()->GetComponent<Text>();
  if (myText) myText->text = std::to_string(timeBegin);
}

void UpdateCountTime::UpdateValueCount() {
  timeBegin -= 1;
  if (myText) myText->text = std::to_string(timeBegin);
  // From 3, the calls write 2, 1 and 0; the third also ends the pause.
  if (timeBegin < 1) {
    world().clock().timeScale = 1.0f;
    if (parentMe) parentMe->SetActive(false);
    world().Destroy(gameObject());
  }
}

}  // namespace tz
