// Opening an address: only web addresses, handed over as one argument with no shell.
#include <gtest/gtest.h>

#include "engine/platform/OpenAddress.h"

namespace tz {
namespace {

TEST(OpenAddress, OnlyWebAddressesGoToTheOpenerAsOneArgument) {
  std::vector<std::vector<std::string>> started;
  SetAddressOpener([&](const std::vector<std::string>& argv) {
    started.push_back(argv);
    return true;
  });
  struct Case {
    const char* address;
    bool opened;
  } cases[] = {{"https://tramzoom.example/privacy", true},
               {"http://a.example/p?x=1&y=$(reboot);`id`|cat", true},  // one argument, no shell
               {"file:///etc/passwd", false},
               {"--help", false},
               {"https://", false},
               {"https://a.example/ b", false},
               {"https://a.example/\nb", false},
               {"", false}};
  for (const Case& c : cases) {
    // Emptied for each case, so the size check below counts this case's call alone and a refused
    // address must leave it empty.
    started.clear();
    EXPECT_EQ(OpenAddress(c.address), c.opened) << c.address;
    if (c.opened) {
      ASSERT_EQ(started.size(), 1u);
      EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", c.address}));
    } else {
      EXPECT_TRUE(started.empty()) << c.address;
    }
  }
  // With an opener that returns false, even an address that passes the check must give false.
  SetAddressOpener([](const std::vector<std::string>&) { return false; });
  EXPECT_FALSE(OpenAddress("https://tramzoom.example/")) << "an opener that cannot start";
  SetAddressOpener(nullptr);
}

}  // namespace
}  // namespace tz
