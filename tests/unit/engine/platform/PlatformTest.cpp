// The desktop side of the platform layer: the content root found from where the program is,
// the locales SDL reports, the language chosen from them and the environment, and the
// random source.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "engine/core/ContentFile.h"
#include "engine/platform/Device.h"
#include "engine/platform/Platform.h"

namespace tz {
namespace {

TEST(Platform, ContentRootIsFoundFromWhereTheProgramIs) {
  // This test program is build/tests/tz_unit_tests: the build tree's content root is one
  // folder up, whatever the working folder.
  std::error_code ec;
  std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::string error;
  std::optional<std::string> root = FindContentRoot(&error);
  std::filesystem::current_path(here, ec);
  ASSERT_TRUE(root) << error;
  EXPECT_EQ(std::filesystem::path(*root).filename(), "content");
  EXPECT_TRUE(std::filesystem::path(*root).is_absolute());
  EXPECT_TRUE(ContentFileExists(*root, "scenes/main.json"));
  // The built root carries what the build makes, beside the authored files.
  EXPECT_TRUE(ContentFileExists(*root, "audio/clips.json"));
  EXPECT_TRUE(ContentFileExists(*root, "fonts/fonts.json"));
  EXPECT_TRUE(ContentFileExists(*root, "fonts/LICENSE-fonts-noto-core.txt"));
  EXPECT_FALSE(OnAndroid());
}

// The environment in gettext's order decides on a desktop; SDL's list (a phone's setting)
// fills in when it names nothing known, and decides first on a phone.
TEST(Platform, LanguageFromPreferredLocalesAndTheEnvironment) {
  struct Case {
    std::map<std::string, std::string> env;
    std::vector<std::string> preferred;
    bool environmentFirst;
    const char* expected;
  } cases[] = {
      {{{"LANG", "de_DE.UTF-8"}}, {"ja_JP"}, true, "German"},
      {{{"LANG", "de_DE.UTF-8"}}, {"ja_JP"}, false, "Japanese"},
      {{{"LANG", "C.UTF-8"}}, {"C", "vi"}, true, "Vietnamese"},
      {{}, {"xx", "zh_TW", "en_US"}, false, "Traditional Chinese"},
      {{{"LANG", "pt_BR"}}, {}, false, "Portuguese"},
      {{}, {"C"}, true, "Unknown"},
  };
  for (const Case& c : cases) {
    auto env = [&](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(SystemLanguage(env, c.preferred, c.environmentFirst), c.expected) << c.expected;
  }
}

TEST(Platform, SdlReportsTheDesktopLocale) {
  const char* old = std::getenv("LANG");
  std::string saved = old ? old : "";
  ::setenv("LANG", "pt_BR.UTF-8", 1);
  std::vector<std::string> got = PreferredLocales();
  if (old)
    ::setenv("LANG", saved.c_str(), 1);
  else
    ::unsetenv("LANG");
  EXPECT_NE(std::find(got.begin(), got.end(), "pt_BR"), got.end());
}

TEST(Platform, RandomBytesDiffer) {
  std::set<std::string> seen;
  for (int i = 0; i < 4; ++i) {
    unsigned char buf[32] = {};
    std::string error;
    ASSERT_TRUE(FillRandomBytes(buf, sizeof buf, &error)) << error;
    seen.insert(std::string(reinterpret_cast<char*>(buf), sizeof buf));
  }
  EXPECT_EQ(seen.size(), 4u);
}

}  // namespace
}  // namespace tz
