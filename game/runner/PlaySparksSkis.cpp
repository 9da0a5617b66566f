/*
 * Restarts the sparks of one side of the board on request; a side with no particle system set is
 * skipped.
 */
#include "game/runner/PlaySparksSkis.h"

namespace tz {

TZ_REFLECT(PlaySparksSkis) {
  t.Field("parLeft", &PlaySparksSkis::parLeft)
      .Field("parRight", &PlaySparksSkis::parRight)
      .Method("PlayParticle", &PlaySparksSkis::PlayParticle);
}

void PlaySparksSkis::PlayParticle(bool leftSide) {
  ParticleSystem* p = leftSide ? parLeft : parRight;
  if (!p) return;
  p->Stop();
  p->Play();
}

}  // namespace tz
