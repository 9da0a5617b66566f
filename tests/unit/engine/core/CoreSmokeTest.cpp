/*
 * An object made in a fresh world is found by name, as the same pointer.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"

TEST(World, CreatesObjects) {
  tz::World w;
  auto* g = w.CreateObject("A");
  EXPECT_EQ(w.Find("A"), g);
}
