// A segment whose length breaks the track (negative, zero, huge) is refused when its file is
// loaded, with the file, the object and the field named; the client stops with exit code 1.
#include <gtest/gtest.h>

#include <string>

#include "support/HeadlessRun.h"
#include "unit/engine/platform/TempDir.h"

namespace tz {
namespace {

TEST(TerrainInformation, ASegmentLengthThatBreaksTheTrackIsRefusedAtLoad) {
  struct Case {
    const char* length;
    bool refused;
  } cases[] = {{"-5", true}, {"0", true}, {"1e9", true}, {"30", false}, {"1000", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "scenes");
    test::WriteFile(dir.path() / "scenes" / "segment.json",
                    std::string(R"({"objects": [{"name": "Road", "components": [)") +
                        R"({"type": "TerrainInformation", "codeTerrain": "R1", "lengthTerrain": )" +
                        c.length + "}]}]}");
    test::RunPlace place;
    place.fixtures = dir.path().string();
    ::testing::internal::CaptureStderr();
    auto r = test::RunHeadless(place, "segment", "", 0.1);
    std::string err = ::testing::internal::GetCapturedStderr();
    if (!c.refused) {
      EXPECT_EQ(r.exitCode, 0) << err;
      continue;
    }
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(err.find("scenes/segment.json: 'Road' TerrainInformation: lengthTerrain"),
              std::string::npos)
        << err;
  }
}

}  // namespace
}  // namespace tz
