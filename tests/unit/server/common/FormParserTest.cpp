/*
 * Feeds ParseForm good and malformed form bodies and checks the decoded fields, or that no form
 * comes back under tight limits.
 */
#include <gtest/gtest.h>

#include "server/common/FormParser.h"

namespace tz::server {

TEST(FormParser, DecodesFieldsInOrder) {
  auto r = ParseForm("table=useTramzoom&name=An+N%C3%A9%3B&&empty=&x=%2B");
  ASSERT_TRUE(r.form) << r.error;
  // The body has five pieces between '&' signs; the empty one inside "&&" adds no field, which
  // leaves four.
  ASSERT_EQ(r.form->fields.size(), 4u);
  EXPECT_EQ(*r.form->Get("table"), "useTramzoom");
  EXPECT_EQ(*r.form->Get("name"), "An N\xC3\xA9;");
  EXPECT_EQ(*r.form->Get("empty"), "");
  EXPECT_EQ(*r.form->Get("x"), "+");
  EXPECT_FALSE(r.form->Get("missing"));
  EXPECT_TRUE(ParseForm("").form);
}

TEST(FormParser, RefusesMalformedBodies) {
  FormLimits small;
  // Bounds this low let short bodies pass them: four pairs exceed three fields, "12345" exceeds
  // four bytes.
  small.maxFields = 3;
  small.maxValueBytes = 4;
  struct Case {
    const char* body;
    const char* why;
  } cases[] = {
      {"a=%", "truncated escape"},
      {"a=%4", "half an escape"},
      {"a=%zz", "not hex"},
      {"novalue", "no '='"},
      {"=x", "empty name"},
      {"a=1&a=2", "name twice"},
      {"a=1&b=2&c=3&d=4", "too many"},
      {"a=12345", "value too long"},
      {"a=1&b=%C3%A9%C3%A9%C3", "escape"},
  };
  for (const auto& c : cases) EXPECT_FALSE(ParseForm(c.body, small).form) << c.why;
}

}  // namespace tz::server
