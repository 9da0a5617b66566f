// What plays the sounds: SDL2_mixer in windowed runs, NullAudioBackend headless.
#pragma once
#include "engine/audio/AudioClip.h"

namespace tz {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts the clip on a voice; returns a voice id (>= 0) or -1.
  virtual int Play(const AudioClip& clip, float volume, float pitch, bool loop) = 0;
  virtual void Stop(int voice) = 0;
  virtual void SetVolume(int voice, float volume) = 0;
  // The backend's own answer; the source also keeps time itself.
  virtual bool IsPlaying(int voice) const = 0;
  virtual void Update(float unscaledDt) {}
  virtual const char* name() const = 0;
};

}  // namespace tz
