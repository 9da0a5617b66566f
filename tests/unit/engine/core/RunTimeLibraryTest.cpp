// A library opened while the program runs: its functions are found and called, and a missing
// library or function is refused with its name.
#include <gtest/gtest.h>

#include "engine/core/RunTimeLibrary.h"

namespace tz {
namespace {

TEST(RunTimeLibrary, FindsFunctionsAndNamesWhatIsMissing) {
  RunTimeLibrary libm("libm.so.6");
  ASSERT_TRUE(libm.ok()) << libm.error();
  double (*cosine)(double) = nullptr;
  ASSERT_TRUE(libm.Find("cos", cosine));
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);

  int (*nothing)() = nullptr;
  EXPECT_FALSE(libm.Find("tz_no_such_function", nothing));
  EXPECT_EQ(nothing, nullptr);
  EXPECT_FALSE(libm.ok());
  EXPECT_EQ(libm.error(), "libm.so.6 has no tz_no_such_function");

  RunTimeLibrary missing("libtz-not-installed.so.9");
  EXPECT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find("cannot open libtz-not-installed.so.9"), std::string::npos)
      << missing.error();
  EXPECT_FALSE(missing.Find("cos", cosine));
  EXPECT_EQ(cosine, nullptr);
}

}  // namespace
}  // namespace tz
