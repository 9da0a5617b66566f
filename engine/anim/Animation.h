// Clip player: named clips with a length, per-clip speed, play position and wrap mode.
// Playing a clip stops the other clips of its layer. Time advances with the frame time
// (scaled), in Update.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflection.h"

namespace tz {

enum class WrapMode { Once = 0, Loop = 1, ClampForever = 2 };

struct ClipState {
  std::string name;
  float length = 1.0f;  // seconds at speed 1
  float speed = 1.0f;
  float time = 0.0f;  // play position in seconds
  WrapMode wrapMode = WrapMode::Once;
  int layer = 0;
  bool enabled = false;  // playing
  float weight = 0.0f;
  float normalizedTime() const { return length > 0 ? time / length : 0.0f; }
};

class Animation : public Component {
  TZ_COMPONENT(Animation)
 public:
  // Authored as [{"name": "run", "length": 0.66, "wrap": "loop", "layer": 0}, ...].
  Json clips = Json::array();
  std::string playAutomatically;  // clip started when the component starts

  void Awake() override;
  void Start() override;
  void Update() override;

  void AddClip(std::string name, float length, WrapMode wrap = WrapMode::Once, int layer = 0);
  ClipState* State(std::string_view name);
  bool HasClip(std::string_view name) const;
  // Starts the clip from its beginning and stops the others of its layer. False if unknown.
  bool Play(std::string_view name);
  // A blended start: the clip plays at once (blending is a rendering matter).
  bool CrossFade(std::string_view name, [[maybe_unused]] float fadeLength = 0.3f) {
    return Play(name);
  }
  void Stop();
  void Stop(std::string_view name);
  bool IsPlaying(std::string_view name) const;
  bool isPlaying() const;
  // The clip most recently started that is still playing, or empty.
  std::string current(int layer = 0) const;
  const std::vector<ClipState>& states() const { return states_; }
  // Advances clips by dt seconds (Update calls it with the frame time).
  void Advance(float dt);

 private:
  void LoadAuthoredClips();
  ClipState* Find(std::string_view name);
  const ClipState* Find(std::string_view name) const;
  std::vector<ClipState> states_;
  std::vector<uint64_t> startOrder_;  // per state: when Play last started it
  uint64_t plays_ = 0;
  bool loaded_ = false;
};

void RegisterAnimTypes();

}  // namespace tz
