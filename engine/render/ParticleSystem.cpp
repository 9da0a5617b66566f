/*
 * Advances a particle effect once per Update: living particles age and move, expired ones go, then
 * new ones are emitted, so a newcomer stays at age zero until the next Update. Play restarts the
 * clock and the emission debt but keeps particles already out. Emit keeps each life above zero,
 * which SizeOf and ColorOf rely on when they divide by it.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CurvedWorld.h"
#include "engine/render/RenderSettings.h"

namespace tz {

TZ_REFLECT(ParticleSystem) {
  t.Field("duration", &ParticleSystem::duration).Field("loop", &ParticleSystem::loop);
  t.Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("maxParticles", &ParticleSystem::maxParticles);
  t.Field("rate", &ParticleSystem::rate).Field("lifetime", &ParticleSystem::lifetime);
  t.Field("speed", &ParticleSystem::speed).Field("startSize", &ParticleSystem::startSize);
  t.Field("color", &ParticleSystem::color).Field("texture", &ParticleSystem::texture);
}

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  playing_ = true;
  elapsed_ = 0.0f;
  emitDebt_ = 1.0f;  // the first particle leaves at once
}

void ParticleSystem::Stop() { playing_ = false; }

float ParticleSystem::Draw01() {
  // Seeded at the first draw, because xorshift can never leave a state of zero.
  if (rng_ == 0)
    rng_ = 0x9E3779B97F4A7C15ull ^ (gameObject()->instanceId() * 0xBF58476D1CE4E5B9ull);
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 7;
  rng_ ^= rng_ << 17;
  // The top 24 bits fit a float exactly, so the result stays below 1.
  return static_cast<float>(rng_ >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSystem::Emit() {
  // A direction in the upper half of the sphere, leaning up.
  float phi = Draw01() * 6.2831853f;
  float up = 0.2f + 0.8f * Draw01();
  float side = std::sqrt(std::max(0.0f, 1.0f - up * up));
  Particle p;
  p.position = transform().position();
  p.velocity = Vec3(std::cos(phi) * side, up, std::sin(phi) * side) * speed;
  p.life = std::max(lifetime, 1e-3f) * (0.75f + 0.5f * Draw01());
  particles_.push_back(p);
}

void ParticleSystem::Update() {
  float dt = world().clock().deltaTime();
  for (Particle& p : particles_) {
    p.age += dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
  if (!playing_) return;
  elapsed_ += dt;
  // At rate 30 and 60 frames a second this adds 0.5, one particle every second frame.
  emitDebt_ += std::max(rate, 0.0f) * dt;
  while (emitDebt_ >= 1.0f) {
    emitDebt_ -= 1.0f;
    // The debt is paid even when the effect is full, so no burst follows once room returns.
    if (static_cast<int>(particles_.size()) < maxParticles) Emit();
  }
  if (!loop && elapsed_ >= duration) playing_ = false;
}

float ParticleSystem::SizeOf(const Particle& p) const {
  return startSize * std::max(0.0f, 1.0f - p.age / p.life);
}

Vec4 ParticleSystem::ColorOf(const Particle& p) const {
  float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
  return {color.x, color.y, color.z, color.w * (1.0f - t * t)};
}

}  // namespace tz
