// Audio: clips as named assets, AudioSource components (one-shot pool members or looping
// sources), and a backend: SDL2_mixer in windowed runs, a null backend headless that plays
// nothing but keeps time, so "is playing" answers the same way in tests.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace tz {

struct AudioClip : Asset {
  float length = 0.5f;  // seconds
  std::string file;     // sound file (WAV/OGG) for the real backend; empty for none
};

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

std::unique_ptr<AudioBackend> MakeNullAudioBackend();
// Null backend when SDL's audio cannot be opened.
std::unique_ptr<AudioBackend> MakeSdlMixerAudioBackend();

// The world's audio: its backend and the clip assets. A System so it can follow time.
class AudioSystem : public System {
 public:
  explicit AudioSystem(World& world, std::unique_ptr<AudioBackend> backend);
  static AudioSystem& Of(World& world);  // null backend if none was installed
  AudioBackend& backend() { return *backend_; }
  void SetBackend(std::unique_ptr<AudioBackend> b) { backend_ = std::move(b); }
  // Adds clips from content/audio/clips.json: {"NAME": {"length": S, "file": "..."}, ...}.
  bool LoadClips(World& world, const Json& table);
  AudioClip* AddClip(World& world, std::string name, float length, std::string file = {});
  void FrameEnd() override;
  int playCount() const { return playCount_; }

 private:
  friend class AudioSource;
  World& world_;
  std::unique_ptr<AudioBackend> backend_;
  int playCount_ = 0;
};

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
  double startedAt_ = -1.0;
  bool playing_ = false;
};

void RegisterAudioTypes();

}  // namespace tz
