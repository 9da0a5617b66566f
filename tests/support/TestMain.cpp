#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "game/GameTypes.h"
#include "game/i18n/AllLanguages.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  tz::game::RegisterGameTypes();
#ifdef TZ_TEST_CONTENT_DIR
  // Texts come from the source tree's content, as the client's do from its content folder.
  tz::AllLanguages::SetContentDir(TZ_TEST_CONTENT_DIR);
#endif
  // Windowed clients started by a test advertise their score service in a runtime folder of
  // this test process alone, never in the user's, where they would meet other runs' clients.
  std::string runtime = (std::filesystem::temp_directory_path() / "tz-runtime-XXXXXX").string();
  bool ownRuntime = ::mkdtemp(runtime.data()) != nullptr;
  if (ownRuntime) ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  int result = RUN_ALL_TESTS();
  std::error_code ec;
  if (ownRuntime) std::filesystem::remove_all(runtime, ec);
  return result;
}
