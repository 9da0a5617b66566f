// A sound source on an object: a one-shot pool member or a looping source, played through the
// world's AudioSystem.
#pragma once
#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"

namespace tz {

class AudioSource : public Component {
  TZ_COMPONENT(AudioSource)
 public:
  AudioClip* clip = nullptr;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool playOnAwake = false;

  AudioSource() = default;
  AudioSource(const AudioSource& o) : Component(o) { *this = o; }
  AudioSource& operator=(const AudioSource& o) {
    Component::operator=(o);
    clip = o.clip;
    volume = o.volume;
    pitch = o.pitch;
    loop = o.loop;
    playOnAwake = o.playOnAwake;
    return *this;
  }

  void Play();
  void Stop();
  // Playing: started, not stopped, and (unless looping) its clip's length divided by the
  // pitch has not passed in unscaled time.
  bool isPlaying() const;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  int voice_ = -1;
  uint32_t voiceGeneration_ = 0;  // the backend generation `voice_` belongs to
  double startedAt_ = -1.0;
  bool playing_ = false;
};

}  // namespace tz
