#include "engine/render/MeshRenderer.h"

#include "engine/core/World.h"

namespace tz {

TZ_REFLECT(MeshRenderer) {
  t.Field("mesh", &MeshRenderer::mesh).Field("size", &MeshRenderer::size).Field("offset", &MeshRenderer::offset);
  t.Field("color", &MeshRenderer::color).Field("material", &MeshRenderer::material);
  t.Field("texture", &MeshRenderer::texture).Field("castShadow", &MeshRenderer::castShadow);
  t.Field("visible", &MeshRenderer::visible);
}

TZ_REFLECT(ParticleSystem) {
  t.Field("duration", &ParticleSystem::duration).Field("loop", &ParticleSystem::loop);
  t.Field("playOnAwake", &ParticleSystem::playOnAwake).Field("maxParticles", &ParticleSystem::maxParticles);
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
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Update() {
  if (!playing_) return;
  elapsed_ += world().clock().deltaTime();
  if (!loop && elapsed_ >= duration) playing_ = false;
}

void RegisterRenderTypes() {
  MeshRenderer::StaticType();
  ParticleSystem::StaticType();
}

}  // namespace tz
