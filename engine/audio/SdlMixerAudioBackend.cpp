// The SDL2_mixer backend: a fixed pool of mixer channels, sound files loaded on first use and
// kept by clip name.
//
// Pitch: SDL_mixer has no pitch control, so a clip played at a pitch other than 1 is played
// from a resampled copy (linear interpolation, so it is both faster and higher, as a tape
// would be). Copies are made once per clip and pitch step (steps of 0.02, pitch kept within
// 0.25..4) and kept with the clip. The device is opened in 16-bit samples; should it come up
// in another sample format, pitch is ignored.
//
// Voice ids are unique per play, not mixer channel numbers: a channel is reused once its
// sound ends, and stopping an old voice must not silence the sound that took its channel.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/core/Log.h"

namespace tz {

namespace {

constexpr int kChannels = 32;
constexpr float kPitchStep = 0.02f;
constexpr float kMinPitch = 0.25f, kMaxPitch = 4.0f;

class SdlMixerAudioBackend final : public AudioBackend {
 public:
  SdlMixerAudioBackend(const MixerLibrary& mix, Uint16 format, int deviceChannels)
      : mix_(mix), format_(format), deviceChannels_(deviceChannels), channelVoice_(kChannels, -1) {}

  ~SdlMixerAudioBackend() override {
    mix_.HaltChannel(-1);
    for (auto& [name, c] : clips_) {
      for (auto& [step, p] : c.pitched) mix_.FreeChunk(p.chunk);  // buffers are ours
      if (c.chunk) mix_.FreeChunk(c.chunk);
    }
    mix_.CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  int Play(const AudioClip& clip, float volume, float pitch, bool loop) override {
    Mix_Chunk* chunk = ChunkFor(clip, pitch);
    if (!chunk) return -1;
    int ch = mix_.PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
    if (ch < 0 || ch >= kChannels) {
      Log().debug("audio: no free channel for '{}': {}", clip.name, SDL_GetError());
      if (ch >= 0) mix_.HaltChannel(ch);
      return -1;
    }
    mix_.Volume(ch, ToMixVolume(volume));
    int voice = nextVoice_++;
    if (nextVoice_ < 0) nextVoice_ = 0;
    channelVoice_[static_cast<size_t>(ch)] = voice;
    return voice;
  }

  void Stop(int voice) override {
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    channelVoice_[static_cast<size_t>(ch)] = -1;
    mix_.HaltChannel(ch);
  }

  void SetVolume(int voice, float volume) override {
    int ch = ChannelOf(voice);
    if (ch >= 0) mix_.Volume(ch, ToMixVolume(volume));
  }

  bool IsPlaying(int voice) const override { return ChannelOf(voice) >= 0; }

  const char* name() const override { return "sdl-mixer"; }

 private:
  struct Pitched {
    std::vector<Uint8> samples;
    Mix_Chunk* chunk = nullptr;
  };
  struct Clip {
    Mix_Chunk* chunk = nullptr;      // null: the file could not be loaded (reported once)
    std::map<int, Pitched> pitched;  // by pitch step
  };

  static int ToMixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
  }

  // The mixer channel still playing this voice, or -1.
  int ChannelOf(int voice) const {
    if (voice < 0) return -1;
    for (int ch = 0; ch < kChannels; ++ch)
      if (channelVoice_[static_cast<size_t>(ch)] == voice) return mix_.Playing(ch) ? ch : -1;
    return -1;
  }

  Mix_Chunk* ChunkFor(const AudioClip& clip, float pitch) {
    auto it = clips_.find(clip.name);
    if (it == clips_.end()) {
      Clip c;
      if (clip.file.empty()) {
        Log().debug("audio: clip '{}' has no sound file", clip.name);
      } else {
        c.chunk = mix_.LoadWAV_RW(SDL_RWFromFile(clip.file.c_str(), "rb"), 1);
        if (!c.chunk)
          Log().warn("audio: cannot load '{}' for clip '{}': {}", clip.file, clip.name,
                     SDL_GetError());
      }
      it = clips_.emplace(clip.name, std::move(c)).first;
    }
    Clip& c = it->second;
    if (!c.chunk) return nullptr;
    float p = pitch > 0.0f ? std::clamp(pitch, kMinPitch, kMaxPitch) : 1.0f;
    int step = static_cast<int>(std::lround(p / kPitchStep));
    if (step == static_cast<int>(std::lround(1.0f / kPitchStep)) || format_ != AUDIO_S16SYS)
      return c.chunk;
    auto pit = c.pitched.find(step);
    if (pit != c.pitched.end()) return pit->second.chunk;
    Pitched made;
    made.samples = Resample(*c.chunk, static_cast<double>(step) * kPitchStep);
    if (made.samples.empty()) return c.chunk;
    made.chunk = mix_.QuickLoad_RAW(made.samples.data(), static_cast<Uint32>(made.samples.size()));
    if (!made.chunk) return c.chunk;
    Mix_Chunk* out = made.chunk;
    c.pitched.emplace(step, std::move(made));  // the vector's buffer does not move
    return out;
  }

  // 16-bit interleaved samples of `src` played `pitch` times as fast.
  std::vector<Uint8> Resample(const Mix_Chunk& src, double pitch) const {
    const size_t chans = static_cast<size_t>(std::max(1, deviceChannels_));
    const size_t frames = src.alen / (sizeof(Sint16) * chans);
    if (frames < 2) return {};
    std::vector<Sint16> in(frames * chans);
    std::memcpy(in.data(), src.abuf, in.size() * sizeof(Sint16));
    const size_t outFrames = std::max<size_t>(1, static_cast<size_t>(frames / pitch));
    std::vector<Sint16> out(outFrames * chans);
    for (size_t f = 0; f < outFrames; ++f) {
      double pos = static_cast<double>(f) * pitch;
      size_t i0 = std::min(static_cast<size_t>(pos), frames - 1);
      size_t i1 = std::min(i0 + 1, frames - 1);
      double t = pos - static_cast<double>(i0);
      for (size_t k = 0; k < chans; ++k) {
        double a = in[i0 * chans + k], b = in[i1 * chans + k];
        out[f * chans + k] = static_cast<Sint16>(std::lround(a + (b - a) * t));
      }
    }
    std::vector<Uint8> bytes(out.size() * sizeof(Sint16));
    std::memcpy(bytes.data(), out.data(), bytes.size());
    return bytes;
  }

  const MixerLibrary& mix_;
  Uint16 format_;
  int deviceChannels_;
  std::vector<int> channelVoice_;  // per mixer channel: the voice it was last given
  std::map<std::string, Clip> clips_;
  int nextVoice_ = 0;
};

}  // namespace

// While the audio device is looked for, the sound libraries' own complaints (pages of them
// on a machine without a sound card) go nowhere; the outcome is said in one line instead.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      ::dup2(saved_, STDERR_FILENO);
      ::close(saved_);
    }
  }

 private:
  int saved_ = -1;
};

std::unique_ptr<AudioBackend> MakeSdlMixerAudioBackend() {
  std::string failure;
  const MixerLibrary* mix = MixerLibrary::Get(&failure);
  if (mix) {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      failure = SDL_GetError();
    } else if (mix->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      failure = SDL_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }
  if (!failure.empty()) {
    SayToUser("tramzoom: no sound device, the game plays silently");
    Log().info("audio: {}; using the silent backend", failure);
    return MakeNullAudioBackend();
  }
  mix->AllocateChannels(kChannels);
  int freq = 0, channels = 0;
  Uint16 format = 0;
  mix->QuerySpec(&freq, &format, &channels);
  Log().info("audio: SDL_mixer at {} Hz, {} channels, {} voices", freq, channels, kChannels);
  return std::make_unique<SdlMixerAudioBackend>(*mix, format, channels);
}

}  // namespace tz
