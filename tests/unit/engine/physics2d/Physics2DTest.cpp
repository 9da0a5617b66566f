// Planar bodies on Box2D: a pushed box comes to rest on a floor and on the box below it, in
// the transforms' own units; switched-off bodies leave the world and game moves are taken over.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics2d/Physics2D.h"

namespace tz {
namespace {

struct Column {
  World world;
  GameObject* floor = nullptr;
  Column() {
    RegisterPhysics2DTypes();
    floor = world.CreateObject("Floor");
    floor->transform().setPosition({0.0f, -40.0f, 0.0f});
    auto* col = floor->AddComponent<BoxCollider2D>();
    col->size = {600.0f, 20.0f};
    col->setEnabled(false);  // sizes are read when a collider joins the world
    col->setEnabled(true);
  }
  RigidBody2D* Box(float y, float gravityScale) {
    GameObject* g = world.CreateObject("Box");
    g->transform().setPosition({250.0f, y, 5.0f});
    g->SetActive(false);
    g->AddComponent<BoxCollider2D>()->size = {200.0f, 56.0f};
    auto* rb = g->AddComponent<RigidBody2D>();
    rb->gravityScale = gravityScale;
    rb->linearDamping = 2.0f;
    rb->mass = 0.25f;
    g->SetActive(true);
    return rb;
  }
  void Run(float s) {
    for (int i = 0, n = static_cast<int>(s * 50.0f); i < n; ++i) world.Step(0.02f);
  }
};

TEST(Physics2D, PushedBoxesStackOnTheFloorInTransformUnits) {
  Column c;
  RigidBody2D* low = c.Box(0.0f, 2.0f);
  RigidBody2D* high = c.Box(60.0f, 2.0f);
  low->AddForce({1.0f, -7000.0f});
  high->AddForce({1.0f, -7000.0f});
  c.Run(1.5f);
  // Floor top -30, half heights 28: rows at -2 and 54; Box2D keeps a skin of about a unit
  // round each box.
  EXPECT_NEAR(low->transform().position().y, -2.0f, 1.5f);
  EXPECT_NEAR(high->transform().position().y - low->transform().position().y, 56.0f, 2.5f);
  EXPECT_EQ(low->transform().position().z, 5.0f) << "depth is the game's";
  EXPECT_NEAR(glm::length(high->velocity()), 0.0f, 1.0f);
  // The lower one leaves: the upper one drops into its place.
  low->gameObject()->SetActive(false);
  c.Run(1.0f);
  EXPECT_NEAR(high->transform().position().y, -2.0f, 1.5f);
}

TEST(Physics2D, APushWithoutGravityMovesByForceOverMassAndAGameMoveIsTakenOver) {
  Column c;
  RigidBody2D* b = c.Box(300.0f, 0.0f);
  b->linearDamping = 0.0f;
  b->setEnabled(false);
  b->setEnabled(true);
  b->AddForce({0.0f, -7000.0f});
  c.Run(0.02f);
  EXPECT_NEAR(b->velocity().y, -7000.0f / 0.25f * 0.02f, 1.0f);
  b->setVelocity({0.0f, 0.0f});
  b->transform().setPosition({-100.0f, 400.0f, 5.0f});
  c.Run(0.1f);
  EXPECT_NEAR(b->transform().position().x, -100.0f, 0.01f);
  EXPECT_NEAR(b->transform().position().y, 400.0f, 0.01f);
  EXPECT_EQ(Physics2DWorld::Of(c.world).bodyCount(), 2u);
  c.world.DestroyImmediate(b->gameObject());
  EXPECT_EQ(Physics2DWorld::Of(c.world).bodyCount(), 1u);
}

}  // namespace
}  // namespace tz
