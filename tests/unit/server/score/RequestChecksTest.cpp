/*
 * Builds parsed forms by hand and passes them to CheckScorePost, which answers with either a
 * ScorePost or a string that tells why the form was refused. Country codes are also checked alone
 * through CheckCountry.
 */
#include <gtest/gtest.h>

#include "server/score/RequestChecks.h"

namespace tz::score {

namespace {
// The defaults make a post that passes, so a case changes just the field it is about and spells
// out the arguments before it.
server::ParsedForm Post(std::string name, std::string avatar = "Null", std::string score = "1200",
                        std::string country = "VN", std::string win = "1",
                        std::string idUser = "dev-1") {
  server::ParsedForm f;
  f.fields = {{"table", "useTramzoom"},
              {"idUser", idUser},
              {"name", name},
              {"avatar", avatar},
              {"score", score},
              {"country", country},
              {"win", win},
              {"lose", "0"},
              {"fail", "2"}};
  return f;
}
}  // namespace

TEST(RequestChecks, AcceptsAGoodPostAndKeepsTheNameExactly) {
  FieldLimits limits;
  // The quote and the SQL words are not the reason for the refusal: similar text passes below once
  // the ';' is gone.
  auto r = CheckScorePost(Post("Robert'); DROP TABLE players;--x", "Null"), limits);
  EXPECT_TRUE(std::holds_alternative<std::string>(r)) << "';' is the list separator";
  auto ok = CheckScorePost(
      Post("Robert') OR 1=1 DROP TABLE players--\" \xE6\x97\xA5", "https://a/b.png", "1200", "fr"),
      limits);
  // The message is evaluated only on failure, when the result holds the string, so std::get does
  // not throw here.
  ASSERT_TRUE(std::holds_alternative<ScorePost>(ok)) << std::get<std::string>(ok);
  const auto& p = std::get<ScorePost>(ok);
  EXPECT_EQ(p.name, "Robert') OR 1=1 DROP TABLE players--\" \xE6\x97\xA5");
  EXPECT_EQ(p.country, "FR");
  EXPECT_EQ(p.score, 1200);
  EXPECT_EQ(p.win, 1);
  EXPECT_EQ(p.fail, 2);
}

TEST(RequestChecks, RefusesHostileFields) {
  // Default limits apply: 65 name bytes, a score of 2000000001 and 1001 wins must each be over
  // them.
  FieldLimits limits;
  struct Case {
    server::ParsedForm form;
    const char* why;
  } cases[] = {
      {Post("a\nb"), "line feed in a name"},
      {Post("a\rb"), "carriage return in a name"},
      {Post("a;b"), "semicolon in a name"},
      {Post(std::string(65, 'x')), "name too long"},
      {Post(""), "empty name"},
      {Post("\xC3\x28"), "broken UTF-8"},
      {Post("\xC0\xAF"), "overlong UTF-8"},
      {Post("\xED\xA0\x80"), "surrogate"},
      {Post("ok", "javascript:alert(1)"), "not http"},
      {Post("ok", "file:///etc/passwd"), "not http"},
      {Post("ok", "https://a/b c"), "space in an address"},
      {Post("ok", "Null", "-5"), "negative score"},
      {Post("ok", "Null", "2000000001"), "score too high"},
      {Post("ok", "Null", "12.5"), "not whole"},
      {Post("ok", "Null", "1e3"), "exponent"},
      {Post("ok", "Null", "1", "VNM"), "three letters"},
      {Post("ok", "Null", "1", "V1"), "digit in a country"},
      {Post("ok", "Null", "1", "null"), "lower-case null"},
      {Post("ok", "Null", "1", "VN", "1001"), "race delta too large"},
      {Post("ok", "Null", "1", "VN", "1", "Null"), "placeholder id"},
      {Post("ok", "Null", "1", "VN", "1", "a;b"), "separator in id"},
      {server::ParsedForm{}, "empty form"},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(std::holds_alternative<std::string>(CheckScorePost(c.form, limits))) << c.why;
}

TEST(RequestChecks, CountryCodes) {
  // "Null" passes with its exact spelling, while a two-letter code comes back in upper case.
  EXPECT_EQ(CheckCountry("Null"), "Null");
  EXPECT_EQ(CheckCountry("us"), "US");
  EXPECT_FALSE(CheckCountry(""));
  // C3 89 is one accented letter in UTF-8, so this reads as two letters but is three bytes and not
  // plain A to Z.
  EXPECT_FALSE(CheckCountry("\xC3\x89U"));
}

}  // namespace tz::score
