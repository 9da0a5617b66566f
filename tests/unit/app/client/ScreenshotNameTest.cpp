// Pictures saved within one second get names of their own.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "client/ClientApp.h"

namespace tz {

TEST(ScreenshotName, TwoPicturesInOneSecondDoNotShareAName) {
  std::set<std::string> saved;
  auto taken = [&](const std::string& n) { return saved.count(n) > 0; };
  std::time_t when = 1767225600;  // any fixed second
  for (int i = 0; i < 3; ++i) saved.insert(client::FreshScreenshotName(when, taken));
  ASSERT_EQ(saved.size(), 3u);
  const std::string& first = *saved.begin();
  EXPECT_EQ(first.rfind("tramzoom-", 0), 0u);
  EXPECT_NE(first.find(".png"), std::string::npos);
}

}  // namespace tz
