// The silent backend: plays nothing, keeps each voice's end time on its own clock (advanced
// by Update), and records what was asked of it, so tests and headless runs can read which
// clip was played, when, how loud and at what pitch.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace tz {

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
}  // namespace tz
