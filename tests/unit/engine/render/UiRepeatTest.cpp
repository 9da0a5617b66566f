// A UI list that repeats the last frame's is told apart from one that moved, changed a picture
// or a clip; what it covers is counted without the quad the renderer mixes in.
#include <gtest/gtest.h>

#include <functional>

#include "engine/platform/Image.h"
#include "engine/render/UiRepeat.h"

namespace tz {
namespace {

UiDrawList Dialog() {
  static Picture picture;
  picture.width = picture.height = 1;
  picture.rgba = {255, 255, 255, 255};
  UiDrawList ui;
  auto quad = [&](Vec2 a, Vec2 b) {
    Vec2 p[6] = {a, {b.x, a.y}, b, a, b, {a.x, b.y}};
    for (const Vec2& v : p) ui.vertices.push_back({v, {0, 0}, {1, 1, 1, 0.5f}});
  };
  quad({0, 0}, {480, 800});     // the dimming
  quad({40, 200}, {440, 600});  // the panel
  ui.batches.push_back({{&picture, 7, 1}, {0, 0, 480, 800}, 0, 12});
  return ui;
}

TEST(UiRepeat, TheSameListRepeatsAndAnyChangeIsNew) {
  const std::function<void(UiDrawList&)> changes[] = {
      [](UiDrawList& ui) { ui.vertices[7].position.x += 0.25f; },
      [](UiDrawList& ui) { ui.vertices[9].color.w = 0.55f; },
      [](UiDrawList& ui) { ui.batches[0].texture.version = 2; },
      [](UiDrawList& ui) { ui.batches[0].clip.w = 700.0f; },
      [](UiDrawList& ui) { ui.vertices.resize(6), ui.batches[0].vertexCount = 6; },
  };
  for (size_t i = 0; i < std::size(changes); ++i) {
    SCOPED_TRACE(i);
    UiRepeat repeat;
    UiDrawList ui = Dialog();
    EXPECT_FALSE(repeat.Same(ui)) << "the first list is new";
    EXPECT_TRUE(repeat.Same(ui));
    EXPECT_TRUE(repeat.Same(Dialog()));
    changes[i](ui);
    EXPECT_FALSE(repeat.Same(ui));
    EXPECT_TRUE(repeat.Same(ui));
  }
}

TEST(UiRepeat, CoversTheScreensOfItsQuadsLeavingOutTheSkippedOne) {
  UiRepeat repeat;
  repeat.Same(Dialog());
  EXPECT_NEAR(repeat.screens(), 1.0f + 400.0f * 400.0f / (480.0f * 800.0f), 1e-4f);
  UiRepeat without;
  without.Same(Dialog(), 0);
  EXPECT_NEAR(without.screens(), 400.0f * 400.0f / (480.0f * 800.0f), 1e-4f);
}

}  // namespace
}  // namespace tz
