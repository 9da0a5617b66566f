// The silent backend: plays nothing, but keeps each voice with its end time on its own clock
// (advanced by Update with the unscaled frame time), so "is playing" is answered as the real
// backend would, and records every play for tests and headless dumps.
#include "engine/audio/NullAudioBackend.h"

#include <limits>

#include "engine/audio/Audio.h"

namespace tz {

int NullAudioBackend::Play(const AudioClip& clip, float volume, float pitch, bool loop) {
  float p = pitch > 0.0f ? pitch : 1.0f;
  double end =
      loop ? std::numeric_limits<double>::infinity() : now_ + static_cast<double>(clip.length) / p;
  int id = next_++;
  if (next_ < 0) next_ = 0;  // ids stay non-negative after a very long run
  voices_[id] = Voice{end, volume};
  if (played_.size() >= kMaxRecord)  // drop the older half at once: amortised O(1) per play
    played_.erase(played_.begin(), played_.begin() + static_cast<long>(kMaxRecord / 2));
  played_.push_back(Played{clip.name, volume, pitch, loop, now_, id});
  ++made_;
  return id;
}

void NullAudioBackend::Stop(int voice) { voices_.erase(voice); }

void NullAudioBackend::SetVolume(int voice, float volume) {
  auto it = voices_.find(voice);
  if (it != voices_.end()) it->second.volume = volume;
}

bool NullAudioBackend::IsPlaying(int voice) const {
  auto it = voices_.find(voice);
  return it != voices_.end() && now_ < it->second.end;
}

float NullAudioBackend::VolumeOf(int voice) const {
  return IsPlaying(voice) ? voices_.at(voice).volume : -1.0f;
}

void NullAudioBackend::Update(float unscaledDt) {
  now_ += unscaledDt;
  for (auto it = voices_.begin(); it != voices_.end();)
    it = now_ >= it->second.end ? voices_.erase(it) : std::next(it);
}

std::vector<NullAudioBackend::Played> NullAudioBackend::PlayedSince(uint64_t made) const {
  if (made >= made_) return {};
  uint64_t want = made_ - made;
  size_t n = static_cast<size_t>(std::min<uint64_t>(want, played_.size()));
  return std::vector<Played>(played_.end() - static_cast<long>(n), played_.end());
}

std::unique_ptr<AudioBackend> MakeNullAudioBackend() {
  return std::make_unique<NullAudioBackend>();
}

}  // namespace tz
