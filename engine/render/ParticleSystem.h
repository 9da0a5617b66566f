// A billboard particle effect. Play() starts it, Stop() ends it; it plays for `duration`
// seconds (or until stopped when `loop`). The simulation runs on frame time in every run:
// while it plays it emits `rate` particles a second (at most `maxParticles` alive) at the
// object's position, each flying off at `speed` in a random upward direction for `lifetime`
// seconds; particles already out finish their life after it stops. The draws come from a
// source of the effect's own, so effects never change the game's random sequence.
// (A headless run still runs the particles' clock, so game logic can start, stop and ask
// about an effect without a GPU.)
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace tz {

class ParticleSystem : public Component {
  TZ_COMPONENT(ParticleSystem)
 public:
  float duration = 0.5f;
  bool loop = false;
  bool playOnAwake = false;
  int maxParticles = 16;
  float rate = 30.0f;  // particles emitted per second while playing
  float lifetime = 0.5f;
  float speed = 3.0f;
  float startSize = 0.4f;
  Vec4 color{1.0f, 0.9f, 0.3f, 1.0f};
  std::string texture;

  void Awake() override;
  void Update() override;
  void Play();
  void Stop();
  bool IsPlaying() const { return playing_; }
  float elapsed() const { return elapsed_; }

  struct Particle {
    Vec3 position{0.0f};  // world space
    Vec3 velocity{0.0f};
    float age = 0.0f;
    float life = 1.0f;
  };
  const std::vector<Particle>& particles() const { return particles_; }
  // Size and colour of a particle now: it shrinks to nothing and fades out over its life.
  float SizeOf(const Particle& p) const;
  Vec4 ColorOf(const Particle& p) const;

 private:
  void Emit();
  float Draw01();
  bool playing_ = false;
  float elapsed_ = 0.0f;
  float emitDebt_ = 0.0f;
  uint64_t rng_ = 0;
  std::vector<Particle> particles_;
};

}  // namespace tz
