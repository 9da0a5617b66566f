// Particle effects as a headless run sees them: emission from the component's fields, the
// cap, the end of a one-shot effect, the fade-out after Stop, and repeatable draws.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

namespace tz {
namespace {

// Checks ParticleSystem by stepping a real World with no window and reading back the live
// particles. Each test builds an Effect, sets the component's fields, calls Play and then Run to
// advance the world in fixed steps of 1/60 s. The world is declared first because the constructor
// body creates the object in it and keeps a raw pointer to its component.
struct Effect {
  explicit Effect(uint64_t seed = 1) : world(seed) {
    GameObject* g = world.CreateObject("Sparks");
    g->transform().setPosition({1, 2, 3});
    ps = g->AddComponent<ParticleSystem>();
  }
  void Run(float seconds) {
    // Adding 0.5 rounds to the nearest step, so a product just under a whole number doesn't lose
    // one: 0.7 s gives 42 steps.
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) world.Step(1.0f / 60.0f);
  }
  World world;
  ParticleSystem* ps;
};

TEST(ParticleSystem, EmitsAtItsRateUpToItsCapAndEndsAfterItsDuration) {
  struct Case {
    const char* name;
    float rate, lifetime, duration;
    bool loop;
    int maxParticles;
    float after;
    // Bounds leave slack around rate x lifetime: 30 x 0.5 = 15 gives 11 to 19.
    int minAlive, maxAlive;
    // Tells whether emission goes on, not whether particles remain: the fourth case expects false
    // with at least 3 alive.
    bool playing;
  } cases[] = {
      {"steady state: rate x life", 30, 0.5f, 5, true, 100, 2.0f, 11, 19, true},
      {"capped", 200, 1.0f, 5, true, 16, 1.0f, 16, 16, true},
      {"one shot over, last ones gone", 30, 0.3f, 0.5f, false, 100, 1.5f, 0, 0, false},
      {"one shot over, last ones still out", 30, 1.0f, 0.5f, false, 100, 0.7f, 3, 16, false},
      {"no rate", 0, 1.0f, 5, true, 100, 1.0f, 0, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Effect e;
    e.ps->rate = c.rate;
    e.ps->lifetime = c.lifetime;
    e.ps->duration = c.duration;
    e.ps->loop = c.loop;
    e.ps->maxParticles = c.maxParticles;
    e.ps->Play();
    e.Run(c.after);
    int alive = static_cast<int>(e.ps->particles().size());
    EXPECT_GE(alive, c.minAlive);
    EXPECT_LE(alive, c.maxAlive);
    EXPECT_EQ(e.ps->IsPlaying(), c.playing);
  }
}

TEST(ParticleSystem, ParticlesFlyUpFadeAndShrinkAndStopEndsEmission) {
  Effect e;
  e.ps->loop = true;
  e.ps->rate = 20;
  e.ps->lifetime = 0.5f;
  e.ps->speed = 4;
  e.ps->Play();
  // Shorter than the 0.5 s lifetime, so the first particles are still out.
  e.Run(0.3f);
  ASSERT_FALSE(e.ps->particles().empty());
  for (const auto& p : e.ps->particles()) {
    EXPECT_GT(p.velocity.y, 0.0f);
    EXPECT_NEAR(glm::length(p.velocity), 4.0f, 1e-3f);
    EXPECT_GE(p.position.y, 2.0f);  // left from the object, upwards
    EXPECT_LE(e.ps->SizeOf(p), e.ps->startSize);
    EXPECT_LE(e.ps->ColorOf(p).w, e.ps->color.w);
  }
  ParticleSystem::Particle young{}, old{};
  young.life = old.life = 1.0f;
  old.age = 0.9f;
  EXPECT_GT(e.ps->SizeOf(young), e.ps->SizeOf(old));
  EXPECT_GT(e.ps->ColorOf(young).w, e.ps->ColorOf(old).w);

  e.ps->Stop();
  EXPECT_FALSE(e.ps->IsPlaying());
  // Twice the lifetime, so even the last particle emitted before Stop has run out.
  e.Run(1.0f);
  EXPECT_TRUE(e.ps->particles().empty());
}

// Effects draw from a source of their own: the world's random sequence is untouched, and the
// same scene gives the same particles.
TEST(ParticleSystem, DrawsAreRepeatableAndLeaveTheWorldsRandomAlone) {
  Effect a(5), b(5), none(5);
  for (Effect* e : {&a, &b}) {
    e->ps->loop = true;
    e->ps->Play();
    e->Run(0.5f);
  }
  none.Run(0.5f);
  // Must hold before the loop, which indexes both lists by a's size.
  ASSERT_EQ(a.ps->particles().size(), b.ps->particles().size());
  for (size_t i = 0; i < a.ps->particles().size(); ++i)
    EXPECT_EQ(a.ps->particles()[i].velocity, b.ps->particles()[i].velocity);
  // Equal seeds and equal steps: the next draws differ if the effect took any from the world.
  EXPECT_EQ(a.world.random().Range(0, 1000000), none.world.random().Range(0, 1000000));
}

}  // namespace
}  // namespace tz
