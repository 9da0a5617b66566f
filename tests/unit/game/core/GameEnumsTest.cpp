// Enumeration name tables and the records scene files author.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "game/core/GameEnums.h"
#include "game/core/GameRecords.h"

namespace tz {
namespace {

// Checks that the game's enums and their name tables agree in both directions, and that item
// placement records come through JSON, a scene entry and a clone unchanged. The enum part parses
// dotted text into numbers, then runs one template over the tables, which needs only the enum type
// and the expected size. The record part goes through a SceneLoader into a World, then calls the
// JSON converter directly with entries it has to refuse.
TEST(GameEnums, ParseEnumMemberByTypeAndMember) {
  struct Case {
    const char* text;
    int want;
  };
  const Case good[] = {
      {"StatusGame.menu", 0},      {"StatusGame.stop", 7},    {"TypeItems.magnet", 3},
      {"TypeItems.endTunner", 19}, {"TypeAniRun.none", 0},    {"TypeAniRun.runJumper", 10},
      {"TypeAniRun.dieCatch", 60}, {"StatusHero.fallC", 9},   {"TypeBarrier.slowSpeed", 3},
      {"TypeFalling.front", 0},    {"TypeCollider.front", 4}, {"TypeMagnet.hoverboard", 2},
  };
  for (const Case& c : good) {
    // No row expects -99, so a parse that returns true without writing v is caught, and in the
    // second loop so is a refused text that still writes.
    int v = -99;
    EXPECT_TRUE(ParseEnumMember(c.text, v)) << c.text;
    EXPECT_EQ(v, c.want) << c.text;
  }
  for (const char* bad : {"magnet", "TypeItems.", ".magnet", "TypeItems.Magnet", "Nope.magnet",
                          "TypeItems.magnet.x", "", "TypeItems magnet", "StatusGame.3"}) {
    int v = -99;
    EXPECT_FALSE(ParseEnumMember(bad, v)) << bad;
    EXPECT_EQ(v, -99) << bad;
  }
}

template <class E>
void ExpectDenseTable(size_t count) {
  const auto& members = EnumTable<E>::members;
  // Has to stop the helper on a mismatch, since the loop below indexes members up to count and
  // would read past a shorter table.
  ASSERT_EQ(std::size(members), count) << EnumTable<E>::typeName;
  std::set<std::string_view> names;
  for (size_t i = 0; i < count; ++i) {
    EXPECT_EQ(members[i].value, static_cast<int32_t>(i)) << members[i].name;
    EXPECT_TRUE(names.insert(members[i].name).second) << members[i].name;
    E e{};
    ASSERT_TRUE(EnumFromName(members[i].name, e));
    EXPECT_EQ(EnumName(e), members[i].name);
  }
  // count is the first value past the table, 8 for StatusGame, and must give an empty name.
  EXPECT_EQ(EnumName(static_cast<E>(count)), "");
  EXPECT_EQ(EnumMembers(EnumTable<E>::typeName).size(), count);
}

TEST(GameEnums, TablesAreDenseFromZero) {
  ExpectDenseTable<StatusGame>(8);
  ExpectDenseTable<TypeItems>(20);
  ExpectDenseTable<TypeAniRun>(61);
  ExpectDenseTable<StatusHero>(10);
  ExpectDenseTable<TypeBarrier>(4);
  ExpectDenseTable<TypeFalling>(4);
  ExpectDenseTable<TypeCollider>(6);
  ExpectDenseTable<TypeMagnet>(3);
  // The ranges other code tests against.
  EXPECT_EQ(static_cast<int>(TypeAniRun::runNormal), 2);
  // Swapping two members together with their table rows keeps the table dense, so only fixed
  // numbers like these notice a moved range end.
  EXPECT_EQ(static_cast<int>(TypeAniRun::runJumper), 10);
  EXPECT_EQ(static_cast<int>(TypeAniRun::jumpNormal), 12);
  EXPECT_EQ(static_cast<int>(TypeAniRun::jumpSkisMagnetPower), 19);
  EXPECT_EQ(static_cast<int>(TypeAniRun::fallNormal), 20);
  EXPECT_EQ(static_cast<int>(TypeAniRun::fallJumper), 26);
  EXPECT_TRUE(EnumMembers("Nope").empty());
}

TEST(GameRecords, ItemAddHeroPlacementsComeFromSceneData) {
  RegisterCoreGameTypes();
  World w;
  SceneLoader loader(TZ_TEST_CONTENT_DIR);
  Json entry = Json::parse(R"({
    "name": "ShoeModel",
    "components": [{"type": "ItemAddHero", "setupItem": [
      {"codeBody": "N01", "nameBoneAdd": "Foot_L", "localPoint": [0, 0.5, 0],
       "localAngle": [0, 90, 0], "localScale": [1, 2, 1]},
      {"codeBody": "N02", "nameBoneAdd": "Foot_R"}
    ]}]
  })");
  GameObject* g = loader.Instantiate(w, entry, nullptr);
  ASSERT_NE(g, nullptr) << loader.ErrorText();
  auto* add = g->GetComponent<ItemAddHero>();
  ASSERT_NE(add, nullptr);
  ASSERT_EQ(add->setupItem.size(), 2u);
  EXPECT_EQ(add->setupItem[0],
            SetupItemBody("N01", "Foot_L", Vec3(0, 0.5f, 0), Vec3(0, 90, 0), Vec3(1, 2, 1)));
  // Left out: no offset, no turn, unit scale.
  EXPECT_EQ(add->setupItem[1], SetupItemBody("N02", "Foot_R", Vec3(0), Vec3(0), Vec3(1)));

  // Clones carry the placements.
  GameObject* copy = w.Clone(g);
  EXPECT_EQ(copy->GetComponent<ItemAddHero>()->setupItem, add->setupItem);
}

TEST(GameRecords, SetupItemBodyJsonRefusesBrokenEntries) {
  SetupItemBody v("keep", "me", Vec3(1), Vec3(2), Vec3(3));
  const char* bad[] = {
      R"([])",
      R"({"nameBoneAdd": "Foot_L"})",
      R"({"codeBody": "N01"})",
      R"({"codeBody": 1, "nameBoneAdd": "Foot_L"})",
      R"({"codeBody": "N01", "nameBoneAdd": "Foot_L", "localPoint": [0, 0]})",
      R"({"codeBody": "N01", "nameBoneAdd": "Foot_L", "localScale": "big"})",
  };
  for (const char* text : bad) {
    // Three of the refused texts hold a valid codeBody and fail on another key, so From must not
    // write N01 into v before the whole entry has passed.
    EXPECT_FALSE(JsonValue<SetupItemBody>::From(Json::parse(text), v)) << text;
    EXPECT_EQ(v.codeBody, "keep");
  }
  SetupItemBody round;
  // v still has its first values after the refusals; its vectors 1, 2 and 3 differ so that fields
  // swapped in one direction show.
  ASSERT_TRUE(JsonValue<SetupItemBody>::From(JsonValue<SetupItemBody>::To(v), round));
  EXPECT_EQ(round, v);
}

}  // namespace
}  // namespace tz
