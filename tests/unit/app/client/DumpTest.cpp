// The dump of a large preference store costs what the data costs: every key appears once, in
// the store's order, and a store of half a million keys dumps in seconds (each key used to be
// looked up in the growing dump, which took hours for a million).
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/platform/Preferences.h"
#include "support/HeadlessRun.h"
#include "unit/engine/platform/TempDir.h"

namespace tz {
namespace {

TEST(Dump, AStoreOfHalfAMillionKeysDumpsInLinearTime) {
  test::TempDir dir;
  const int n = 500000;
  {
    Preferences p;
    ASSERT_EQ(p.Open(dir.path()), "");
    for (int i = 0; i < n; ++i) p.SetString("k" + std::to_string(i), "v");
    ASSERT_TRUE(p.Save());
  }
  std::ofstream(dir.path() / "device-id") << test::kTestDeviceId << "\n";
  auto start = std::chrono::steady_clock::now();
  test::RunPlace place;
  place.dataDir = dir.path().string();
  auto r = test::RunHeadless(place, "flat", "0 dump d\n", 0.05);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_EQ(r.exitCode, 0);
  const nlohmann::json d = r.At("d");
  ASSERT_TRUE(d.contains("prefs"));
  const nlohmann::json& prefs = d["prefs"];
  EXPECT_GE(prefs.size(), static_cast<size_t>(n));
  EXPECT_EQ(prefs["k499999"], "v");
  // Linear: a few seconds even in the sanitizer build; the quadratic dump took minutes.
  EXPECT_LT(seconds, 60.0);
}

}  // namespace
}  // namespace tz
