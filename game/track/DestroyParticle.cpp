/*
 * Start does all the work, once: it settles the clip, plays it, then schedules the object's
 * removal. A negative timeMore leaves the object in place.
 */
#include "game/track/DestroyParticle.h"

#include "engine/audio/Audio.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Modules.h"
#include "game/track/LookRandom.h"

namespace tz {

TZ_REFLECT(DestroyParticle) {
  t.Field("sound", &DestroyParticle::sound).Field("listSound", &DestroyParticle::listSound);
  t.Field("timeMore", &DestroyParticle::timeMore);
}

void DestroyParticle::Start() {
  if (!listSound.empty()) {
    // Seeded from the object's id, so the pick leaves the game's own random sequence untouched.
    Random r = LookRandom(*this);
    sound = listSound[r.Range(0, static_cast<int>(listSound.size()))];
  }
  if (sound) Modules::PlayAudioClipFree(sound, sound->name == "EatCoin");
  if (timeMore >= 0.0f) {
    float life = timeMore;
    // With timeMore 0.5 and a duration of 2, the object goes after 2.5 seconds.
    if (auto* p = gameObject()->GetComponent<ParticleSystem>()) life += p->duration;
    world().Destroy(gameObject(), life);
  }
}

}  // namespace tz
