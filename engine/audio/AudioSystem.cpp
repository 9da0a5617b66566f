/*
 * Gives a world its audio: a backend that plays voices, and clips kept among the world's assets.
 * Of finds the world's system or adds one with a silent backend, so callers always get a usable
 * reference. LoadClips checks a table entry by entry, passes good entries to AddClip, then sets
 * volume and loop itself.
 */
#include "engine/audio/AudioSystem.h"

#include <filesystem>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"

namespace tz {

AudioSystem::AudioSystem(World& world, std::unique_ptr<AudioBackend> backend)
    : world_(world), backend_(backend ? std::move(backend) : MakeNullAudioBackend()) {}

AudioSystem& AudioSystem::Of(World& world) {
  if (auto* s = world.GetSystem<AudioSystem>()) return *s;
  return *world.AddSystem(std::make_unique<AudioSystem>(world, MakeNullAudioBackend()));
}

// A clip already under this name is updated in place, so pointers held by sources stay valid; its
// volume and loop are left alone. A negative length becomes 0.
AudioClip* AudioSystem::AddClip(World& world, std::string name, float length, std::string file) {
  if (auto* existing = world.assets().Find<AudioClip>(name)) {
    existing->length = std::max(0.0f, length);
    existing->file = std::move(file);
    return existing;
  }
  auto clip = std::make_unique<AudioClip>();
  clip->name = std::move(name);
  clip->length = std::max(0.0f, length);
  clip->file = std::move(file);
  return static_cast<AudioClip*>(world.assets().Add(std::move(clip)));
}

bool AudioSystem::LoadClips(World& world, const Json& table, const std::string& fileDir) {
  if (!table.is_object()) {
    Log().error("audio clips: the table must map clip names to entries with length and file");
    return false;
  }
  bool ok = true;
  for (auto it = table.begin(); it != table.end(); ++it) {
    const Json& e = it.value();
    if (it.key().empty() || !e.is_object() || !e.contains("length") || !e["length"].is_number() ||
        !std::isfinite(e["length"].get<float>()) ||
        (e.contains("file") && !e["file"].is_string()) ||
        (e.contains("volume") && !e["volume"].is_number()) ||
        (e.contains("loop") && !e["loop"].is_boolean())) {
      Log().error(
          "audio clips: entry '{}' needs a number 'length', and 'file' text, 'volume' a number "
          "and 'loop' true or false when given",
          it.key());
      ok = false;
      continue;
    }
    std::string file = e.contains("file") ? e["file"].get<std::string>() : std::string();
    // An empty name stays empty, since joining it would yield the folder itself. With fileDir
    // "snd", "a.wav" becomes "snd/a.wav"; an absolute path is kept.
    if (!file.empty() && !fileDir.empty() && std::filesystem::path(file).is_relative())
      file = (std::filesystem::path(fileDir) / file).string();
    AudioClip* clip = AddClip(world, it.key(), e["length"].get<float>(), std::move(file));
    // Set even when absent, so loading over an existing clip resets it to 1; 1.5 is clamped to 1.
    float volume = e.contains("volume") ? e["volume"].get<float>() : 1.0f;
    clip->volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    clip->loop = e.contains("loop") && e["loop"].get<bool>();
  }
  return ok;
}

// Unscaled time lets voices run out while the game clock is stopped.
void AudioSystem::FrameEnd() { backend_->Update(world_.clock().unscaledDeltaTime()); }

}  // namespace tz
