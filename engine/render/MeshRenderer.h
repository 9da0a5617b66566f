// What an object looks like: a procedural mesh with a material, and billboard particle
// effects. These are data components the game and the content set; the GL renderer draws
// them, and a headless run keeps them as plain data (particles still run their clock, so
// game logic can start, stop and ask about an effect without a GPU).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace tz {

// A procedural mesh drawn at the object's transform. `mesh` names the shape: "box",
// "cylinder", "sphere", "cone", "quad", "wedge" (a ramp rising along +z) or "capsule".
// The shape spans `size` (a unit shape scaled), centred on `offset` in the object's frame.
class MeshRenderer : public Component {
  TZ_COMPONENT(MeshRenderer)
 public:
  std::string mesh = "box";
  Vec3 size{1.0f};
  Vec3 offset{0.0f};
  Vec4 color{1.0f};
  // "lit" (vertex colour with simple lighting), "unlit", "transparent", "emissive", or
  // "backdrop" (far scenery: unlit, not bent by the curved world, seen through the fog, and
  // blended so it can fade).
  std::string material = "lit";
  // Optional texture asset name drawn over the colour (empty: none).
  std::string texture;
  // How the texture lies on the shape: "mesh" (the shape's own coordinates, the picture
  // stretched over each face), "box" (every face tiled by its size: one repeat per `uvTile`
  // units across and up, tops and bottoms across and along) or "facade" (the sides tiled like
  // a building's floors: the picture's lower half is the ground floor, its upper half one
  // repeated upper floor, each `uvTile.y` high; tops and bottoms untextured, a little darker
  // as roofs). Tiling follows the object's size, so moving it never slides the picture.
  std::string uvMapping = "mesh";
  Vec2 uvTile{4.0f, 4.0f};
  bool castShadow = false;  // draws a blob shadow on the ground below
  bool visible = true;
};

// A billboard particle effect. Play() starts it, Stop() ends it; it plays for `duration`
// seconds (or until stopped when `loop`). The simulation runs on frame time in every run:
// while it plays it emits `rate` particles a second (at most `maxParticles` alive) at the
// object's position, each flying off at `speed` in a random upward direction for `lifetime`
// seconds; particles already out finish their life after it stops. The draws come from a
// source of the effect's own, so effects never change the game's random sequence.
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

void RegisterRenderTypes();

}  // namespace tz
