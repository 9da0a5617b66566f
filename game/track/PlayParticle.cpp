/*
 * Play starts the sound and every particle system below the object, inactive ones included.
 */
#include "game/track/PlayParticle.h"

#include <vector>

#include "engine/render/MeshRenderer.h"
#include "game/core/Modules.h"

namespace tz {

TZ_REFLECT(PlayParticle) {
  t.Field("audioPlay", &PlayParticle::audioPlay).Method("Play", &PlayParticle::Play);
}

void PlayParticle::Play(bool isCoins) {
  Modules::PlayAudioClipFree(audioPlay, isCoins);
  std::vector<ParticleSystem*> systems;
  gameObject()->GetComponentsInChildren(systems, true);
  for (ParticleSystem* p : systems) p->Play();
}

// Only the first child, or the object itself without children, is asked; one with no particle
// system there counts as free to reuse.
bool PlayParticle::IsPlay() const {
  const auto& ch = gameObject()->children();
  const GameObject* first = ch.empty() ? gameObject() : ch.front();
  auto* p = first->GetComponent<ParticleSystem>();
  return p && p->IsPlaying();
}

}  // namespace tz
