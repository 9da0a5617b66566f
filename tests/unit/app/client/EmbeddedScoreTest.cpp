// The score service a client runs for itself: two of them on one data folder (as two processes
// on one SQLite file would be) each have a port of their own, each sees the other's posts, and
// one stopping leaves the other answering and storing.
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>

#include "client/EmbeddedScore.h"
#include "unit/engine/platform/TempDir.h"

namespace tz::client {
namespace {

int PortOf(const std::string& base) {
  const std::string prefix = "http://127.0.0.1:";
  return base.rfind(prefix, 0) == 0 ? std::atoi(base.c_str() + prefix.size()) : 0;
}

// "<status> <body>", or "<no reply>".
std::string Ask(int port, const std::string& path, const std::string& form) {
  httplib::Client c("127.0.0.1", port);
  c.set_connection_timeout(5, 0);
  c.set_read_timeout(10, 0);
  auto r = c.Post(path.c_str(), form, "application/x-www-form-urlencoded");
  return r ? std::to_string(r->status) + " " + r->body : "<no reply>";
}

std::string Post(int port, const std::string& id, int score) {
  return Ask(port, "/PostScoreTZ.php",
             "table=useTramzoom&idUser=" + id + "&name=" + id +
                 "&avatar=Null&score=" + std::to_string(score) + "&country=VN&win=0&lose=0&fail=0");
}

std::string Best(int port, const std::string& id) {
  return Ask(port, "/GetScoreTZ.php", "table=useTramzoom&idUser=" + id);
}

TEST(EmbeddedScore, TwoServicesOnOneFolderShareTheStoreAndOutliveEachOther) {
  test::TempDir dir;
  EmbeddedScore first = StartEmbeddedScore(dir.path(), TZ_TEST_CONTENT_DIR);
  EmbeddedScore second = StartEmbeddedScore(dir.path(), TZ_TEST_CONTENT_DIR);
  ASSERT_TRUE(first.service) << first.note;
  ASSERT_TRUE(second.service) << second.note;
  int a = PortOf(first.base), b = PortOf(second.base);
  ASSERT_GT(a, 0) << first.base;
  ASSERT_GT(b, 0) << second.base;
  EXPECT_NE(a, b) << "each client's service has a port of its own";

  ASSERT_EQ(Post(a, "one", 120), "200 Done");
  ASSERT_EQ(Post(b, "two", 340), "200 Done");
  EXPECT_EQ(Best(b, "one"), "200 120") << "a post to the first is in the shared store";
  EXPECT_EQ(Best(a, "two"), "200 340");

  first.service->Stop();
  first.service.reset();
  EXPECT_EQ(Best(a, "one"), "<no reply>") << "the first one's port is closed";
  EXPECT_EQ(Post(b, "two", 900), "200 Done") << "the second one still stores";
  EXPECT_EQ(Best(b, "one"), "200 120");
  EXPECT_EQ(Best(b, "two"), "200 900");
}

}  // namespace
}  // namespace tz::client
