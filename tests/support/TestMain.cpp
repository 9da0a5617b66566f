#include <gtest/gtest.h>

#include "game/GameTypes.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  tz::game::RegisterGameTypes();
  return RUN_ALL_TESTS();
}
