// Audio: clips as named assets, AudioSource components (one-shot pool members or looping
// sources), and a backend: SDL2_mixer in windowed runs, a null backend headless that plays
// nothing but keeps time, so "is playing" answers the same way in tests.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace tz {

struct AudioClip : Asset {
  float length = 0.5f;  // seconds
  std::string file;     // sound file (WAV/OGG) for the real backend; empty for none
  float volume = 1.0f;  // the clip's own level, 0..1, multiplied into every play of it
  bool loop = false;    // made to repeat without a seam (music); sources still choose to loop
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

// The silent backend: plays nothing, keeps each voice's end time on its own clock (advanced
// by Update), and records what was asked of it, so tests and headless runs can read which
// clip was played, when, how loud and at what pitch.
class NullAudioBackend final : public AudioBackend {
 public:
  struct Played {
    std::string clip;
    float volume;
    float pitch;
    bool loop;
    double at;  // the backend's clock: seconds of unscaled time since it was made
    int voice;
  };
  // The record keeps the latest plays only, so a long headless run does not grow without end.
  static constexpr size_t kMaxRecord = 4096;

  int Play(const AudioClip& clip, float volume, float pitch, bool loop) override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  bool IsPlaying(int voice) const override;
  void Update(float unscaledDt) override;
  const char* name() const override { return "null"; }

  const std::vector<Played>& played() const { return played_; }
  // Plays recorded since the given count of all plays ever made (see playsMade).
  std::vector<Played> PlayedSince(uint64_t made) const;
  uint64_t playsMade() const { return made_; }
  // The volume a voice now has (after SetVolume), or -1 when it is not playing.
  float VolumeOf(int voice) const;
  double now() const { return now_; }

 private:
  struct Voice {
    double end;
    float volume;
  };
  std::map<int, Voice> voices_;
  std::vector<Played> played_;
  uint64_t made_ = 0;
  double now_ = 0.0;
  int next_ = 0;
};
// Null backend when SDL's audio cannot be opened.
std::unique_ptr<AudioBackend> MakeSdlMixerAudioBackend();

// The world's audio: its backend and the clip assets. A System so it can follow time.
class AudioSystem : public System {
 public:
  explicit AudioSystem(World& world, std::unique_ptr<AudioBackend> backend);
  static AudioSystem& Of(World& world);  // null backend if none was installed
  AudioBackend& backend() { return *backend_; }
  // A new backend (the sound device opened after the first frame, or the silent one at the
  // end): voices of the old one are not passed to it (see AudioSource::Stop).
  void SetBackend(std::unique_ptr<AudioBackend> b) {
    backend_ = std::move(b);
    ++backendGeneration_;
  }
  uint32_t backendGeneration() const { return backendGeneration_; }
  // Adds clips from content/audio/clips.json:
  //   {"NAME": {"length": S, "file": "NAME.wav", "volume": 0..1, "loop": bool}, ...}
  // "length" is required, the rest optional. A relative file is taken inside `fileDir` (the
  // folder the build writes the synthesized sounds to) when one is given. Bad entries are
  // reported and skipped; the good ones are kept. False when anything was skipped.
  bool LoadClips(World& world, const Json& table, const std::string& fileDir = {});
  AudioClip* AddClip(World& world, std::string name, float length, std::string file = {});
  void FrameEnd() override;
  int playCount() const { return playCount_; }

 private:
  friend class AudioSource;
  World& world_;
  std::unique_ptr<AudioBackend> backend_;
  uint32_t backendGeneration_ = 0;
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
  uint32_t voiceGeneration_ = 0;  // the backend generation `voice_` belongs to
  double startedAt_ = -1.0;
  bool playing_ = false;
};

void RegisterAudioTypes();

}  // namespace tz
