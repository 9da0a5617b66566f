// The economy through the main scene's real pages, as a player meets it: coins earned in a run
// are banked; an upgrade, a character and a hoverboard are bought on their pages and three
// mystery boxes opened; the next run wears the new character on the new board; after a
// restart all of it is kept. Also the buy button's refusal, and a damaged saved inventory.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderQueue.h"
#include "support/HeadlessRun.h"
#include "unit/engine/platform/TempDir.h"

namespace tz {
namespace {

using nlohmann::json;

const json* Entry(const json& d, const std::string& code) {
  for (const json& x : test::Field(d, "dump", "pageInfo", "entries"))
    if (x["code"] == code) return &x;
  return nullptr;
}

TEST(Economy, EarnBuyWearOpenBoxesAndKeepItAllAcrossARestart) {
  test::TempDir dir;
  test::RunPlace place;
  place.dataDir = dir.path().string();

  // A run played by the bot banks the coins it picked up.
  place.autopilot = true;
  auto earned = test::RunHeadless(place, "main", "40 dump earned\n", 40.5);
  ASSERT_EQ(earned.exitCode, 0);
  const int banked = earned.Get("earned", "Modules", "totalCoin");
  EXPECT_GT(banked, 0) << "the bot's runs bank coins";
  EXPECT_EQ(earned.Get("earned", "prefs", "SaveCoin"), std::to_string(banked));

  // The shopping: a top-up for the prices, then every purchase through its page's buttons.
  place.autopilot = false;
  const int start = banked + 20000;
  auto shop = test::RunHeadless(
      place, "main",
      "0 set gameGuide \"NO\"\n0 set totalCoin " + std::to_string(start) +
          "\n0 call SaveCoin\n"
          // an upgrade: level 1, the next level's price doubles
          "4.5 press ButtonShopClick\n4.6 press ButtonTabUpgrades\n4.7 press UpgradeMagnet\n"
          "4.8 dump upgraded\n4.9 press ButtonGoHome\n"
          // a character and a board on the characters page
          "5.0 press ButtonHeroClick\n5.2 dump heroPage\n5.3 press Tile002\n5.4 dump shown\n"
          "5.5 press ButtonCoinHero\n5.6 dump boughtHero\n"
          "5.7 press ButtonTabSkis\n5.9 press Tile003\n6.0 press ButtonCoinSkis\n6.1 dump "
          "boughtSkis\n"
          "6.2 press ButtonGoHome\n6.3 dump home\n"
          // three mystery boxes bought in the shop, each opened at once
          "6.5 press ButtonShopClick\n6.55 press ButtonTabBuy\n"
          "6.6 press BuyChestBox\n6.7 press TapOpenBox\n7.9 press TapOpenBox\n"
          "8.0 press BuyChestBox\n8.1 press TapOpenBox\n9.3 press TapOpenBox\n"
          "9.4 press BuyChestBox\n9.5 press TapOpenBox\n10.7 dump thirdBox\n10.8 press TapOpenBox\n"
          "10.9 press ButtonGoHome\n11.0 dump boxes\n"
          // the next run wears what was chosen
          "11.1 press ClickPlayGame\n14 dump running\n",
      14.2);
  ASSERT_EQ(shop.exitCode, 0);
  auto up = shop.At("upgraded");
  EXPECT_EQ(up["Modules"]["levelUpgradeMagnet"], 1);
  EXPECT_EQ(up["Modules"]["totalCoin"], start - 500);
  auto page = shop.At("heroPage");
  EXPECT_EQ(page["page"], "containHeroConstruct");
  EXPECT_EQ(page["pageInfo"]["label"], "SELECTED") << "the character in use opens the page";
  EXPECT_EQ(page["pageInfo"]["tiles"], 7);
  EXPECT_EQ(page["pageInfo"]["preview"]["hero"], "001");
  auto shown = shop.At("shown");
  EXPECT_EQ(shown["pageInfo"]["heroShown"], "002");
  EXPECT_EQ(shown["pageInfo"]["heroUse"], "001") << "a tile only shows";
  EXPECT_EQ(shown["pageInfo"]["label"], "5000");
  EXPECT_EQ(shown["pageInfo"]["preview"]["hero"], "002");
  auto hero = shop.At("boughtHero");
  EXPECT_EQ(hero["pageInfo"]["last"], "bought");
  EXPECT_EQ(hero["Modules"]["totalCoin"], start - 500 - 5000);
  EXPECT_EQ(hero["Modules"]["codeHeroUse"], "002");
  EXPECT_EQ(hero["prefs"]["SaveHeroUnlock"], "001;002");
  EXPECT_EQ(hero["prefs"]["SaveBodyHero"], "002");
  EXPECT_EQ((*Entry(hero, "002"))["state"], 2);
  auto skis = shop.At("boughtSkis");
  EXPECT_EQ(skis["pageInfo"]["tab"], "hoverboards");
  EXPECT_EQ(skis["pageInfo"]["preview"]["hero"], "002") << "the shown character rides the board";
  EXPECT_EQ(skis["pageInfo"]["preview"]["board"], "003");
  EXPECT_EQ(skis["Modules"]["codeSkisUse"], "003");
  EXPECT_EQ(skis["Modules"]["totalCoin"], start - 500 - 5000 - 8000);
  // (the first-play bonus of the bot's run unlocked board "002" before)
  EXPECT_EQ(skis["prefs"]["SaveSkisUnlock"], "001;002;003");
  EXPECT_EQ(shop.Get("home", "hero", "idHero"), "002") << "the menu's runner is the new one";
  EXPECT_EQ(shop.Get("thirdBox", "page"), "containOpenBox");
  EXPECT_TRUE(shop.Get("thirdBox", "pageInfo", "openDone").get<bool>());
  auto boxes = shop.At("boxes");
  EXPECT_EQ(boxes["page"], "containMainGame");
  EXPECT_EQ(boxes["pageInfo"], nullptr);
  auto running = shop.At("running");
  EXPECT_EQ(running["Modules"]["statusGame"], 2);
  EXPECT_EQ(running["hero"]["idHero"], "002");
  EXPECT_EQ(running["hero"]["codeBody"], "N02");
  EXPECT_EQ(running["hero"]["mySkis"], "model_board_splitex");

  // A restart: everything bought is still there.
  auto again = test::RunHeadless(place, "main", "4.5 dump start\n", 4.6);
  ASSERT_EQ(again.exitCode, 0);
  const json m = again.Get("start", "Modules");
  EXPECT_EQ(m["codeHeroUse"], "002");
  EXPECT_EQ(m["codeSkisUse"], "003");
  EXPECT_EQ(m["levelUpgradeMagnet"], 1);
  EXPECT_EQ(m["listHeroUnlock"], (json{"001", "002"}));
  EXPECT_EQ(m["listSkisUnlock"], (json{"001", "002", "003"}));
  EXPECT_EQ(m["totalCoin"], boxes["Modules"]["totalCoin"]);
  EXPECT_EQ(m["totalKey"], boxes["Modules"]["totalKey"]);
  EXPECT_EQ(again.Get("start", "hero", "idHero"), "002");
}

// Every tile of both tabs shows its own entry's picture (drawn at build time), never a
// stand-in shape shared by all.
TEST(CharactersPage, EveryTileShowsItsOwnPicture) {
  auto r = test::RunHeadless("main",
                             "0 set gameGuide \"NO\"\n4.5 press ButtonHeroClick\n4.9 dump heroes\n"
                             "5.0 press ButtonTabSkis\n5.4 dump boards\n",
                             5.5);
  ASSERT_EQ(r.exitCode, 0);
  for (auto [label, count, prefix] :
       {std::tuple{"heroes", 7, "Portrait"}, std::tuple{"boards", 10, "Board"}}) {
    const json entries = r.Get(label, "pageInfo", "entries");
    ASSERT_EQ(entries.size(), static_cast<size_t>(count)) << label;
    std::set<std::string> pictures;
    for (const json& e : entries) {
      std::string icon = e["icon"];
      EXPECT_EQ(icon.rfind(prefix, 0), 0u) << label << " " << e["code"] << ": " << icon;
      pictures.insert(icon);
    }
    EXPECT_EQ(pictures.size(), static_cast<size_t>(count)) << label << ": one picture each";
  }
}

// The stage's backdrop fills the view, so while the page shows the main camera sees no farther:
// the track behind the backdrop is left out of the frame (the preview, its pedestal and the
// backdrop stay in), and the menu's view comes back whole after the page.
TEST(CharactersPage, TheViewEndsAtTheBackdropWhileThePageShows) {
  struct Look {
    float farClip = 0.0f;
    int triangles = 0;
    bool backdrop = false;
  };
  std::vector<std::pair<double, Look>> looks;  // the moment (s) and what the camera saw
  test::RunPlace place;
  int frame = 0;
  place.onFrame = [&](World& w) {
    ++frame;
    GameObject* main = w.Find("MainCamera");
    Camera* cam = main ? main->GetComponent<Camera>() : nullptr;
    if (!cam || frame % 15 != 0) return true;
    FrameScene scene;
    SceneGatherer gather;
    gather.Gather(w, ViewParams::Of(*cam, 480.0f / 800.0f), scene);
    Look look{cam->farClip, scene.triangleCount, false};
    for (const DrawBatch& b : scene.opaque)  // the backdrop: its unlit box in its own blue
      for (const DrawInstance& i : b.instances)
        look.backdrop |=
            b.mesh == "box" && glm::distance(i.color, Vec4(0.1f, 0.16f, 0.36f, 1)) < 0.01f;
    looks.emplace_back(frame / 60.0, look);
    return true;
  };
  auto r = test::RunHeadless(place, "main",
                             "0 set gameGuide \"NO\"\n4.5 press ButtonHeroClick\n"
                             "5.5 press ButtonTabSkis\n6.5 press ButtonGoHome\n",
                             7.5);
  ASSERT_EQ(r.exitCode, 0);
  auto at = [&](double t) {
    for (const auto& [when, look] : looks)
      if (when >= t) return look;
    return Look{};
  };
  const Look menu = at(4.25), page = at(5.0), boards = at(6.0), back = at(7.25);
  EXPECT_GT(menu.farClip, 100.0f);
  EXPECT_GT(menu.triangles, 10000);
  for (const Look& shown : {page, boards}) {
    EXPECT_LT(shown.farClip, 8.0f);
    EXPECT_TRUE(shown.backdrop);
    EXPECT_LT(shown.triangles, menu.triangles / 2);
  }
  EXPECT_EQ(back.farClip, menu.farClip) << "the menu's view comes back";
  EXPECT_GT(back.triangles, 10000);
}

TEST(CharactersPage, TooFewCoinsIsRefusedForASecondAndChangesNothing) {
  auto r = test::RunHeadless("main",
                             "0 set gameGuide \"NO\"\n0 set totalCoin 4999\n"
                             "4.5 press ButtonHeroClick\n4.7 press Tile002\n"
                             "4.8 press ButtonCoinHero\n4.9 dump refused\n"
                             "5.2 set totalCoin 6000\n5.3 press ButtonCoinHero\n5.4 dump blocked\n"
                             "6.0 dump restored\n6.1 press ButtonCoinHero\n6.2 dump bought\n"
                             "6.3 press Tile001\n6.4 press ButtonCoinHero\n6.5 dump chosen\n",
                             6.6);
  ASSERT_EQ(r.exitCode, 0);
  struct Step {
    const char* label;
    const char* text;
    bool error;
    int coins;
    const char* use;
  } steps[] = {{"refused", "NOT ENOUGH", true, 4999, "001"},
               {"blocked", "NOT ENOUGH", true, 6000, "001"},  // the button waits out the message
               {"restored", "5000", false, 6000, "001"},
               {"bought", "SELECTED", false, 1000, "002"},
               {"chosen", "SELECTED", false, 1000, "001"}};  // an owned one costs nothing
  for (const Step& s : steps) {
    auto d = r.At(s.label);
    EXPECT_EQ(d["pageInfo"]["label"], s.text) << s.label;
    EXPECT_EQ(d["pageInfo"]["showError"], s.error) << s.label;
    EXPECT_EQ(d["Modules"]["totalCoin"], s.coins) << s.label;
    EXPECT_EQ(d["Modules"]["codeHeroUse"], s.use) << s.label;
  }
  EXPECT_EQ(r.Get("refused", "Modules", "listHeroUnlock"), (json{"001"}));
  EXPECT_EQ((*Entry(r.At("chosen"), "002"))["state"], 1) << "bought, no longer in use";
}

// Counts a damaged or hand-edited store holds load as the nearest valid value, and an entry in
// use that is not unlocked loads as the default one.
TEST(SavedInventory, OutOfRangeCountsLoadAsTheNearestValidValue) {
  test::TempDir dir;
  test::RunPlace place;
  place.dataDir = dir.path().string();
  auto first = test::RunHeadless(place, "main",
                                 "0.1 set totalKey -5\n0.1 call SaveKey\n"
                                 "0.1 set totalSkis -3\n0.1 call SaveSkis\n"
                                 "0.1 set totalHeadStart 25\n0.1 call SaveHeadStart\n"
                                 "0.1 set totalScoreBooster -1\n0.1 call SaveScoreBooster\n"
                                 "0.1 set totalCoin -700\n0.1 call SaveCoin\n"
                                 "0.1 set codeHeroUse \"006\"\n0.1 call SaveBodyHero\n"
                                 "0.2 dump saved\n",
                                 0.3);
  ASSERT_EQ(first.exitCode, 0);
  ASSERT_FALSE(first.At("saved").is_null()) << first.raw.substr(0, 2000);
  EXPECT_EQ(first.Get("saved", "prefs", "SaveKey"), "-5") << "the file on disk holds the damage";
  auto second = test::RunHeadless(place, "main",
                                  "4.5 press ButtonShopClick\n4.6 dump shop\n"
                                  "4.7 press ButtonGoHome\n4.8 press ButtonHeroClick\n"
                                  "5.0 dump hero\n",
                                  5.1);
  ASSERT_EQ(second.exitCode, 0);
  ASSERT_FALSE(second.At("shop").is_null()) << second.raw.substr(0, 2000);
  ASSERT_FALSE(second.At("hero").is_null());
  const json m = second.Get("shop", "Modules");
  EXPECT_EQ(m["totalKey"], 0);
  EXPECT_EQ(m["totalSkis"], 0);
  EXPECT_EQ(m["totalHeadStart"], 10);
  EXPECT_EQ(m["totalScoreBooster"], 0);
  EXPECT_EQ(m["totalCoin"], 0);
  EXPECT_EQ(m["codeHeroUse"], "001");
  EXPECT_EQ(second.Get("shop", "pageInfo", "keys"), 0);
  EXPECT_EQ(second.Get("hero", "pageInfo", "heroUse"), "001");
  EXPECT_EQ(second.Get("hero", "hero", "idHero"), "001");
}

}  // namespace
}  // namespace tz
