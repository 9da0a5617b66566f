// Content files through SDL's file layer: whole files (binary bytes included) relative to a
// root, the errors for what is not there, and which relative paths stay inside the root.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/ContentFile.h"
#include "unit/engine/platform/TempDir.h"

namespace tz {
namespace {

TEST(ContentFile, ReadsWholeFilesRelativeToTheRoot) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "scenes");
  std::string bytes("{\"a\": 1}\n\0\xff tail", 16);
  bytes += std::string(200000, 'x');  // more than one read
  test::WriteFile(dir.path() / "scenes/a.json", bytes);
  test::WriteFile(dir.path() / "empty.txt", "");
  const std::string root = dir.path().string();

  std::optional<std::string> got = ReadContentFile(root, "scenes/a.json");
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, bytes);
  // A root written with its separator is the same root.
  EXPECT_EQ(ReadContentFile(root + "/", "scenes/a.json"), got);
  EXPECT_EQ(ContentPath(root + "/", "scenes/a.json"), root + "/scenes/a.json");
  // The empty root is the working folder on a desktop (the package's assets on a phone).
  EXPECT_EQ(ContentPath("", "scenes/a.json"), "scenes/a.json");
  EXPECT_EQ(ReadContentFile("", ContentPath(root, "empty.txt")), std::string());
  EXPECT_TRUE(ContentFileExists(root, "scenes/a.json"));

  std::string error;
  EXPECT_FALSE(ReadContentFile(root, "scenes/missing.json", &error));
  EXPECT_NE(error.find(root + "/scenes/missing.json"), std::string::npos) << error;
  EXPECT_FALSE(ContentFileExists(root, "scenes/missing.json"));
}

TEST(ContentFile, RelativePathsStayInsideTheRoot) {
  struct Case {
    const char* path;
    bool inside;
  } cases[] = {
      {"scenes/main.json", true},
      {"textures/a..b.png", true},
      {"a/./b", true},
      {"", false},
      {"/etc/passwd", false},
      {"../secret", false},
      {"a/../../b", false},
      {"a/..", false},
      {"a\\b", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsContentRelativePath(c.path), c.inside) << c.path;
}

}  // namespace
}  // namespace tz
