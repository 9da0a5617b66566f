// The world's audio: its backend and the clip assets. A System so it can follow time.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/core/World.h"

namespace tz {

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

}  // namespace tz
