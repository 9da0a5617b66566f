// Two small pieces of the main scene's content that only data holds together: the menu's
// parked police car sets out its traffic cones (a model its template adds to every copy), and
// a mystery box opens in a burst of confetti that sounds once and removes itself when its
// animation is done.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/HeadlessRun.h"

namespace tz {
namespace {

using nlohmann::json;

int CountOf(const json& list, const std::string& name) {
  return static_cast<int>(std::count(list.begin(), list.end(), name));
}

int SoundsNamed(const json& dump, const std::string& clip) {
  int n = 0;
  for (const json& s : dump["sounds"])
    if (s["clip"] == clip) ++n;
  return n;
}

TEST(SceneEffects, TheMenusPoliceCarSetsOutItsCones) {
  auto r = test::RunHeadless("main", "0 set gameGuide \"NO\"\n6 dump menu\n", 6.2);
  ASSERT_EQ(r.exitCode, 0);
  auto menu = r.At("menu");
  ASSERT_TRUE(menu.contains("policeCar")) << "the menu shows the parked police car";
  EXPECT_TRUE(menu["policeCar"]["shown"].get<bool>());
  EXPECT_EQ(CountOf(menu["policeCar"]["parts"], "PoliceStop"), 1) << menu["policeCar"].dump();
  EXPECT_EQ(CountOf(menu["policeCar"]["parts"], "Body"), 1) << "the car's own model";
}

TEST(SceneEffects, AnOpenedBoxBurstsOnceAndTheBurstRemovesItself) {
  auto r = test::RunHeadless("main",
                             "0 set gameGuide \"NO\"\n0 set totalCoin 1500\n"
                             "4.5 press ButtonShopClick\n4.7 press BuyChestBox\n4.8 dump box\n"
                             "4.9 press TapOpenBox\n5.0 dump burst\n5.5 dump late\n"
                             "6.0 dump after\n",
                             6.2);
  ASSERT_EQ(r.exitCode, 0);
  auto box = r.At("box");
  ASSERT_EQ(box["page"], "containOpenBox");
  EXPECT_EQ(box["pageInfo"]["bursts"], 0) << "nothing bursts before the tap";
  auto burst = r.At("burst");
  EXPECT_EQ(burst["pageInfo"]["bursts"], 1);
  EXPECT_EQ(SoundsNamed(burst, "BoxBurst"), 1) << burst["sounds"].dump();
  EXPECT_EQ(r.Get("late", "pageInfo", "bursts"), 1) << "still showing half a second on";
  auto after = r.At("after");
  EXPECT_EQ(after["page"], "containOpenBox");
  EXPECT_EQ(after["pageInfo"]["bursts"], 0) << "gone once its 0.8 s are over";
  EXPECT_EQ(SoundsNamed(after, "BoxBurst") + SoundsNamed(r.At("late"), "BoxBurst"), 0);
  EXPECT_TRUE(after["pageInfo"]["openDone"].get<bool>());
  EXPECT_LT(after["world"]["objects"].get<int>(), r.Get("late", "world", "objects").get<int>())
      << "its objects went with it";
}

}  // namespace
}  // namespace tz
