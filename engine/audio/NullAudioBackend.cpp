// The silent backend: plays nothing, but keeps each voice with its end time on its own clock
// (advanced by Update with the unscaled frame time), so "is playing" is answered as the real
// backend would.
#include <limits>
#include <map>

#include "engine/audio/Audio.h"

namespace tz {

namespace {

class NullAudioBackend final : public AudioBackend {
 public:
  int Play(const AudioClip& clip, float volume, float pitch, bool loop) override {
    float p = pitch > 0.0f ? pitch : 1.0f;
    double end = loop ? std::numeric_limits<double>::infinity()
                      : now_ + static_cast<double>(clip.length) / p;
    int id = next_++;
    if (next_ < 0) next_ = 0;  // ids stay non-negative after a very long run
    voices_[id] = Voice{end, volume};
    return id;
  }
  void Stop(int voice) override { voices_.erase(voice); }
  void SetVolume(int voice, float volume) override {
    auto it = voices_.find(voice);
    if (it != voices_.end()) it->second.volume = volume;
  }
  bool IsPlaying(int voice) const override {
    auto it = voices_.find(voice);
    return it != voices_.end() && now_ < it->second.end;
  }
  void Update(float unscaledDt) override {
    now_ += unscaledDt;
    for (auto it = voices_.begin(); it != voices_.end();)
      it = now_ >= it->second.end ? voices_.erase(it) : std::next(it);
  }
  const char* name() const override { return "null"; }

 private:
  struct Voice {
    double end;
    float volume;
  };
  std::map<int, Voice> voices_;
  double now_ = 0.0;
  int next_ = 0;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeNullAudioBackend() {
  return std::make_unique<NullAudioBackend>();
}

}  // namespace tz
