/*
 * Checks how the text replies of the score service become rows and ghost opponents, and which
 * avatar addresses are accepted. Replies hold one row per line with fields split by semicolons,
 * and unusable lines are skipped without failing the rest.
 */
#include <gtest/gtest.h>

#include "game/core/AvatarAddress.h"
#include "game/online/ScoreServiceClient.h"

namespace tz {

TEST(ScoreServiceClient, ListRepliesKeepLineNumbersAndSkipBadLines) {
  auto rows = ScoreServiceClient::ParseListReply("Ann;Null;500\n\nBo;http://a/b.png;400\nbad;1\n");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].index, 0);
  EXPECT_EQ(rows[1].index, 2) << "the empty line leaves a gap in the ranks";
  EXPECT_EQ(rows[1].avatar, "http://a/b.png");
  EXPECT_TRUE(ScoreServiceClient::ParseListReply("null").empty());
  EXPECT_TRUE(ScoreServiceClient::ParseListReply("").empty());
  EXPECT_EQ(ScoreServiceClient::ParseListReply("a;b;1;extra").size(), 1u);
}

TEST(ScoreServiceClient, GhostOpponentsAreTheRowsAtOrAboveTheBestScore) {
  // The limit of 500 is inclusive, so Same stays and 499 goes. 5x is not wholly a number, and
  // 99999999999 exceeds a 32-bit integer; both rows are dropped.
  auto g = ScoreServiceClient::GhostOpponents(
      "Top;Null;900\nSame;Null;500\nBelow;Null;499\nNaN;Null;5x\nBig;Null;99999999999\n", 500);
  EXPECT_EQ(g.names, (std::vector<std::string>{"Top", "Same"}));
  EXPECT_EQ(g.scores, (std::vector<float>{900, 500}));
  EXPECT_EQ(g.avatars.size(), 2u);
}

TEST(ScoreServiceClient, AvatarAddressesAreHttpOnly) {
  for (const char* ok : {"http://a/b.png", "HTTPS://a/b.jpg"}) EXPECT_TRUE(IsAvatarAddress(ok));
  for (const char* bad : {"Null", "", "file:///etc/passwd", "data:image/png;base64,AA", "https://",
                          "ftp://a/b.png", "javascript:alert(1)"})
    EXPECT_FALSE(IsAvatarAddress(bad)) << bad;
}

}  // namespace tz
