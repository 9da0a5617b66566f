#include <gtest/gtest.h>

#include "game/GameTypes.h"
#include "game/i18n/AllLanguages.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  tz::game::RegisterGameTypes();
#ifdef TZ_TEST_CONTENT_DIR
  // Texts come from the source tree's content, as the client's do from its content folder.
  tz::AllLanguages::SetContentDir(TZ_TEST_CONTENT_DIR);
#endif
  return RUN_ALL_TESTS();
}
