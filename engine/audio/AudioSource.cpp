#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace tz {

TZ_REFLECT(AudioSource) {
  t.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake);
  t.Method("Play", &AudioSource::Play).Method("Stop", &AudioSource::Stop);
}

namespace {

// A pitch of zero or below would never end; such a source plays at normal speed.
float EffectivePitch(float pitch) { return pitch > 0.0f ? pitch : 1.0f; }

}  // namespace

void AudioSource::Play() {
  if (!clip) {
    Log().warn("AudioSource on '{}': Play without a clip",
               gameObject() ? gameObject()->name() : std::string("?"));
    return;
  }
  if (!isActiveAndEnabled()) {
    // A switched-off source would never be stopped by OnDisable, so it does not start.
    Log().debug("AudioSource on '{}': Play while switched off is ignored",
                gameObject() ? gameObject()->name() : std::string("?"));
    return;
  }
  AudioSystem& sys = AudioSystem::Of(world());
  if (voice_ >= 0 && voiceGeneration_ == sys.backendGeneration()) sys.backend().Stop(voice_);
  voice_ = sys.backend().Play(*clip, std::clamp(volume, 0.0f, 1.0f) * clip->volume, pitch, loop);
  voiceGeneration_ = sys.backendGeneration();
  startedAt_ = world().clock().unscaledTime();
  playing_ = true;
  ++sys.playCount_;
}

void AudioSource::Stop() {
  // No system is made just to stop: without one this source never started a voice.
  // A voice of an earlier backend is gone with it (the same id may name another sound now).
  if (voice_ >= 0 && gameObject())
    if (auto* sys = world().GetSystem<AudioSystem>();
        sys && voiceGeneration_ == sys->backendGeneration())
      sys->backend().Stop(voice_);
  voice_ = -1;
  playing_ = false;
}

bool AudioSource::isPlaying() const {
  if (!playing_ || !clip) return false;
  if (loop) return true;
  double elapsed = static_cast<double>(world().clock().unscaledTime()) - startedAt_;
  return elapsed < static_cast<double>(clip->length) / EffectivePitch(pitch);
}

void AudioSource::Start() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace tz
