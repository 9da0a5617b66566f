// The registry seen from outside: the field table, dumps, `set FIELD VALUE` and named calls.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/World.h"
#include "game/core/Modules.h"

namespace tz {
namespace {

using nlohmann::json;

// Drives the registry through strings and JSON instead of C++ members: finding a field, dumping
// them all, writing one and calling an operation by name. The fields are static and outlive a
// test, so the fixture resets them on both sides of each one. Dumps serve as the measure for
// writes: a round trip or a refused value must leave the dump equal to the one taken before. Calls
// that name scene objects also need a World in Modules::world, which the test sets and clears
// itself.
class ModulesFields : public ::testing::Test {
 protected:
  void SetUp() override { Modules::ResetStatics(); }
  void TearDown() override { Modules::ResetStatics(); }
};

TEST_F(ModulesFields, TableNamesEveryValueFieldOnce) {
  std::set<std::string> names;
  for (const ModulesField& f : Modules::ScalarFields()) {
    EXPECT_TRUE(names.insert(f.name).second) << f.name;
    // Compares addresses, so FindField has to return the entry inside the table that ScalarFields
    // hands out, not a copy of it.
    EXPECT_EQ(Modules::FindField(f.name), &f);
    // Holds in both directions: an Enum field without its type could not resolve member names, and
    // another kind must not carry one.
    EXPECT_EQ(f.enumType != nullptr, f.kind == ModulesField::Enum) << f.name;
  }
  // A sample from every group, spelled as the game spells them.
  for (const char* n : {"statusGame",       "runAffterDownBonus",     "totalScoreNow",
                        "useXPoint",        "timeUseCable",           "levelUpgradeSkis",
                        "maxScorebooster",  "listSkisUnlock",         "autoCheckLang",
                        "gameGuide",        "rangeHireBack",          "listTextColect",
                        "autoGetChallenge", "linkGetDataMultiplayer", "fbHighScore",
                        "coinMaxInvite",    "linkIconGame",           "KTCScenes",
                        "numChangePith",    "oldTimePlayCoin",        "scoreServiceBase"})
    EXPECT_TRUE(names.count(n)) << n;
  EXPECT_EQ(Modules::FindField("audioBackgrond"), nullptr);  // references are not values
  // This is the type's name; the field is statusGame, so the lookup must respect case.
  EXPECT_EQ(Modules::FindField("StatusGame"), nullptr);
}

TEST_F(ModulesFields, DumpShowsInitialValuesInPlainForm) {
  json d = Modules::DumpScalars();
  // A JSON object keeps one value per key, so two fields sharing a name would make the dump
  // smaller than the table.
  EXPECT_EQ(d.size(), Modules::ScalarFields().size());
  EXPECT_EQ(d["statusGame"], 0);
  // Widening the float 0.78 directly to double gives about 0.77999997, which would not equal the
  // literal here.
  EXPECT_EQ(d["speedGame"], 0.78);  // the float's shortest decimal
  EXPECT_EQ(d["numChangePith"], 0.04);
  EXPECT_EQ(d["totalKey"], 10);
  EXPECT_EQ(d["allowUseHoverbike"], true);
  EXPECT_EQ(d["timeUseSkis"], json::array({10, 12}));
  EXPECT_EQ(d["KTCScenes"], json::array({480, 800}));
  EXPECT_EQ(d["listHeroUnlock"], json::array({"001"}));
  EXPECT_EQ(d["fbHighScore"], json::array());
  EXPECT_EQ(d["linkPost"], "") << "no score service until the client sets one";
  EXPECT_EQ(d["bonusFacebook"], "No");
}

TEST_F(ModulesFields, SetScalarRoundTripsEveryField) {
  json before = Modules::DumpScalars();
  for (auto& [name, value] : before.items()) {
    std::string err;
    // What a dump writes must be valid input for SetScalar, including enums as plain numbers,
    // vectors as arrays and empty lists.
    EXPECT_TRUE(Modules::SetScalar(name, value, &err)) << name << ": " << err;
  }
  EXPECT_EQ(Modules::DumpScalars(), before);
}

TEST_F(ModulesFields, SetScalarChangesTheLiveField) {
  struct Case {
    const char* name;
    json value;
    json dumped;
  };
  // The rows run in order on the same live fields, and the checks after the loop rely on the last
  // row for each name: totalKey ends at 7 and statusGame at bonusEffect, which is 6.
  const Case cases[] = {
      {"totalKey", 42, 42},
      {"totalKey", 7.0, 7},
      {"useMagnet", true, true},
      {"useMagnet", 0, false},
      {"speedGame", 1.25, 1.25},
      {"totalScore", 300, 300},
      {"gameGuide", "NO", "NO"},
      {"timeUseMagnet", json::array({6, 11.5}), json::array({6, 11.5})},
      {"statusGame", 5, 5},
      {"statusGame", "StatusGame.play", 2},
      {"statusGame", "bonusEffect", 6},
      {"listHeroUnlock", json::array({"001", "004"}), json::array({"001", "004"})},
      {"fbHighScore", json::array({120, 99.5}), json::array({120, 99.5})},
  };
  for (const Case& c : cases) {
    std::string err;
    ASSERT_TRUE(Modules::SetScalar(c.name, c.value, &err)) << c.name << ": " << err;
    EXPECT_EQ(Modules::DumpScalars()[c.name], c.dumped) << c.name;
  }
  // Reads the C++ members themselves, since a dump alone could not tell a write to the real static
  // from one to some other store.
  EXPECT_EQ(Modules::totalKey, 7);
  EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect);
  EXPECT_FLOAT_EQ(Modules::timeUseMagnet.y, 11.5f);
  EXPECT_EQ(Modules::listHeroUnlock.back(), "004");
}

TEST_F(ModulesFields, SetScalarRefusesBadValuesAndLeavesTheFieldAlone) {
  struct Case {
    const char* name;
    json value;
  };
  // Several rows sit just outside a rule: 3000000000 is above the 32-bit maximum of 2147483647,
  // 1e300 is a finite double but too large for a float, 8 is one past the last StatusGame value,
  // and TypeItems.magnet is a real member of the wrong enum.
  const Case cases[] = {
      {"noSuchField", 1},
      {"totalKey", "ten"},
      {"totalKey", 1.5},
      {"totalKey", 3000000000LL},
      {"totalKey", -3000000000LL},
      {"totalKey", nullptr},
      {"useMagnet", "yes"},
      {"useMagnet", 2},
      {"speedGame", "fast"},
      {"speedGame", 1e300},
      {"gameGuide", 1},
      {"timeUseMagnet", json::array({1})},
      {"timeUseMagnet", json::array({1, "2"})},
      {"statusGame", 8},
      {"statusGame", -1},
      {"statusGame", "TypeItems.magnet"},
      {"statusGame", "StatusGame.nope"},
      {"listHeroUnlock", json::array({"001", 2})},
      {"fbHighScore", "1"},
  };
  json before = Modules::DumpScalars();
  for (const Case& c : cases) {
    std::string err;
    EXPECT_FALSE(Modules::SetScalar(c.name, c.value, &err)) << c.name << " " << c.value;
    EXPECT_FALSE(err.empty()) << c.name;
  }
  // One comparison after all the rows also catches a refused write that changed a different field.
  EXPECT_EQ(Modules::DumpScalars(), before);
  EXPECT_FALSE(Modules::SetScalar("totalKey", "x", nullptr));  // the reason is optional
}

TEST_F(ModulesFields, ServiceBaseRemakesEveryLink) {
  Modules::SetScoreServiceBase("https://scores.example:9000/tz");
  EXPECT_EQ(Modules::linkPost, "https://scores.example:9000/tz/PostScoreTZ.php");
  EXPECT_EQ(Modules::linkGet, "https://scores.example:9000/tz/GetScoreTZ.php");
  EXPECT_EQ(Modules::linkGetCountry, "https://scores.example:9000/tz/GetScoreCountryTZ.php");
  EXPECT_EQ(Modules::linkGetDataMultiplayer,
            "https://scores.example:9000/tz/GetDataMultiplayerTZ.php");
  EXPECT_EQ(Modules::linkGetMissions, "https://scores.example:9000/tz/GetMissions.php");
  EXPECT_EQ(Modules::linkGetChallenge, "https://scores.example:9000/tz/GetChallenge.php");

  // Writing this field by name must remake the links too, not just store the text. The base ends
  // in a slash here, and the result still has a single slash before the page name.
  ASSERT_TRUE(Modules::SetScalar("scoreServiceBase", "http://10.0.0.2:8787/", nullptr));
  EXPECT_EQ(Modules::linkGetChallenge, "http://10.0.0.2:8787/GetChallenge.php");
  // No base, no service: every link is empty (never a page name a request would go to).
  ASSERT_TRUE(Modules::SetScalar("scoreServiceBase", "", nullptr));
  EXPECT_EQ(Modules::linkPost, "");
  EXPECT_EQ(Modules::linkGetMissions, "");
  // Fills the links again first, so that the reset below has something to clear.
  Modules::SetScoreServiceBase("http://10.0.0.2:8787/");
  Modules::ResetStatics();
  EXPECT_EQ(Modules::scoreServiceBase, "");
  EXPECT_EQ(Modules::linkPost, "");
  EXPECT_EQ(Modules::linkGetChallenge, "");
}

TEST_F(ModulesFields, CallByNameRunsOperationsWithLiteralArguments) {
  std::string err;
  Modules::statusGame = StatusGame::over;
  ASSERT_TRUE(Modules::CallByName("RebornGame", nullptr, &err)) << err;
  // Null and an empty array both mean no arguments, so the two calls together bring timeSaveMe to
  // 2.
  ASSERT_TRUE(Modules::CallByName("RebornGame", json::array(), &err)) << err;
  EXPECT_EQ(Modules::timeSaveMe, 2);
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
  ASSERT_TRUE(Modules::CallByName("ResetGame", nullptr, &err)) << err;
  EXPECT_EQ(Modules::timeSaveMe, 0);
  EXPECT_EQ(Modules::statusGame, StatusGame::menu);

  // A single argument may be given bare, as here, or inside an array, as in the
  // SetScoreServiceBase call below.
  ASSERT_TRUE(Modules::CallByName("SetAllowHoverbike", false, &err)) << err;
  EXPECT_FALSE(Modules::allowUseHoverbike);
  ASSERT_TRUE(Modules::CallByName("SetScoreServiceBase", json::array({"http://h:1"}), &err));
  EXPECT_EQ(Modules::linkGet, "http://h:1/GetScoreTZ.php");

  World w;
  Modules::world = &w;
  GameObject* hero = w.CreateObject("Hero");
  GameObject* mesh = w.CreateObject("Mesh", hero);
  ASSERT_TRUE(Modules::CallByName("SetLayer", json::array({"Hero", "Preview", true}), &err)) << err;
  // Checks the child and not Hero itself, because the third argument, true, is what carries the
  // layer down.
  EXPECT_EQ(mesh->layer(), w.FindLayer("Preview"));

  struct Bad {
    const char* name;
    json args;
  };
  const Bad bad[] = {
      {"NoSuchOperation", nullptr},
      {"ResetGame", json::array({1})},
      {"SetAllowHoverbike", nullptr},
      {"SetAllowHoverbike", "maybe"},
      {"SetScoreServiceBase", 5},
      {"SetLayer", json::array({"Nobody", "Preview"})},
      {"PlayAudioClipFree", json::array({"NoClip", false})},
  };
  for (const Bad& b : bad) {
    // Cleared for each row, so that a reason left by the previous call cannot satisfy the check.
    err.clear();
    EXPECT_FALSE(Modules::CallByName(b.name, b.args, &err)) << b.name << " " << b.args;
    EXPECT_FALSE(err.empty()) << b.name;
  }
  // Hero and Preview both exist in w, so the next call can fail only for lack of a world. It also
  // drops the pointer before w is destroyed at the end of the test.
  Modules::world = nullptr;
  EXPECT_FALSE(Modules::CallByName("SetLayer", json::array({"Hero", "Preview"}), &err));

  std::vector<std::string> names = Modules::CallableNames();
  for (const char* n : {"ResetGame", "RebornGame", "SetAllowHoverbike"})
    EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
}

}  // namespace
}  // namespace tz
