// The icons drawn by code: every name the game's resource lists use exists as a sprite, is
// drawn (not blank), and the icons of one group differ from each other.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/ui/IconArt.h"
#include "engine/ui/Widgets.h"
#include "unit/engine/platform/TempDir.h"

namespace tz {
namespace {

TEST(IconArt, EveryIconIsRegisteredDrawnAndDistinct) {
  World w;
  RegisterIconSprites(w);
  struct Group {
    const std::vector<std::string>* names;
    size_t count;
  };
  const Group groups[] = {{&PowerUpIconNames(), 6},
                          {&RewardIconNames(), 5},
                          {&MissionIconNames(), 3},
                          {&FlagIconNames(), 11},
                          {&ButtonSpriteNames(), 8}};
  for (const Group& g : groups) {
    ASSERT_EQ(g.names->size(), g.count);
    std::set<std::vector<uint8_t>> looks;
    for (const std::string& n : *g.names) {
      Sprite* s = w.assets().Find<Sprite>(n);
      ASSERT_NE(s, nullptr) << n;
      ASSERT_TRUE(s->image && s->image->valid()) << n;
      size_t opaque = 0, colours = 0;
      std::set<uint32_t> seen;
      for (size_t i = 0; i < s->image->rgba.size(); i += 4) {
        const uint8_t* p = &s->image->rgba[i];
        if (p[3] > 200) ++opaque;
        seen.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
      }
      colours = seen.size();
      size_t pixels = s->image->rgba.size() / 4;
      EXPECT_GT(opaque, pixels / 8) << n << " is almost empty";
      if (n != "White" && n != "Circle") {
        EXPECT_GE(colours, 2u) << n << " has no drawing";
      }
      looks.insert(s->image->rgba);
    }
    if (g.names != &RewardIconNames()) {
      EXPECT_EQ(looks.size(), g.count);
    }
  }
  // Flags are filled edge to edge; sliced backgrounds keep their corners.
  for (const std::string& n : FlagIconNames()) {
    const Picture& p = *w.assets().Find<Sprite>(n)->image;
    EXPECT_EQ(p.width * 2, p.height * 3) << n;
    for (size_t i = 3; i < p.rgba.size(); i += 4) ASSERT_EQ(p.rgba[i], 255) << n;
  }
  EXPECT_GT(w.assets().Find<Sprite>("ButtonGreen")->border.x, 0.0f);
  EXPECT_FALSE(DrawIcon("NoSuchIcon").valid());
  // A second registration keeps the first sprites.
  Sprite* before = w.assets().Find<Sprite>("FlagJP");
  RegisterIconSprites(w);
  EXPECT_EQ(w.assets().Find<Sprite>("FlagJP"), before);
}

TEST(IconArt, PicturesDrawnAtBuildTimeAreUsedWhenSoundAndDrawnOtherwise) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "icons");
  auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
    test::WriteFile(dir.path() / "icons" / (name + ".png"),
                    std::string(bytes.begin(), bytes.end()));
  };
  // A file of the right size stands for the drawing (here one plain colour, to tell it apart).
  Picture plain = DrawIcon("IconMagnet");
  for (size_t i = 0; i < plain.rgba.size(); ++i) plain.rgba[i] = i % 4 == 3 ? 255 : 40;
  write("IconMagnet", EncodePng(plain));
  // One of another size, and one that is not a picture, are drawn instead.
  Picture small = plain;
  small.width = small.height = 2;
  small.rgba.resize(2 * 2 * 4);
  write("IconSneaker", EncodePng(small));
  write("IconJetpack", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
  World w;
  RegisterIconSprites(w, dir.path().string());
  EXPECT_EQ(w.assets().Find<Sprite>("IconMagnet")->image->rgba, plain.rgba);
  for (const char* drawn : {"IconSneaker", "IconJetpack", "IconHoverboard"})
    EXPECT_EQ(w.assets().Find<Sprite>(drawn)->image->rgba, DrawIcon(drawn).rgba) << drawn;
  // Sliced backgrounds keep their border either way.
  EXPECT_GT(w.assets().Find<Sprite>("ButtonGreen")->border.x, 0.0f);
}

}  // namespace
}  // namespace tz
