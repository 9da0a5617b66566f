/*
 * Cycles the mesh colour with a timer that renews itself. Two flags hold the phase, and each wait
 * is a fresh draw from the light's own random_, which Start sets before the first draw.
 */
#include "game/track/ChangeLightFence.h"

#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"
#include "game/track/LookRandom.h"

namespace tz {

TZ_REFLECT(ChangeLightFence) {
  t.Field("lightRed", &ChangeLightFence::lightRed)
      .Field("lightGreen", &ChangeLightFence::lightGreen);
  t.Field("lightYellow", &ChangeLightFence::lightYellow)
      .Field("timeChange", &ChangeLightFence::timeChange);
  t.Field("lightRedNow", &ChangeLightFence::lightRedNow)
      .Field("lightYellowNow", &ChangeLightFence::lightYellowNow);
  t.Method("UpdateNewLight", &ChangeLightFence::UpdateNewLight);
}

void ChangeLightFence::Show(const Vec4& c) {
  // Without a mesh the phases still run, just unseen.
  if (myMesh) myMesh->color = c;
}

void ChangeLightFence::Start() {
  random_ = LookRandom(*this);
  lightRedNow = true;
  myMesh = gameObject()->GetComponent<MeshRenderer>();
  Show(lightRed);
  Invoke("UpdateNewLight", random_.Range(timeChange.x, timeChange.y));
}

void ChangeLightFence::UpdateNewLight() {
  if (lightRedNow) {
    Show(lightGreen);
    lightRedNow = false;
    // Cleared here so that the next step can choose yellow. Once yellow has shown, the set flag
    // sends the following step to red.
    lightYellowNow = false;
  } else if (lightYellow.w > 0.0f && !lightYellowNow) {
    Show(lightYellow);
    lightYellowNow = true;
  } else {
    Show(lightRed);
    lightRedNow = true;
  }
  Invoke("UpdateNewLight", random_.Range(timeChange.x, timeChange.y));
}

}  // namespace tz
