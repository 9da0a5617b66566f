// Where a UI list hides the world: plain, nearly opaque rectangles mark their cells, and the
// box around what is left is the only part of the world drawn live.
#include <gtest/gtest.h>

#include "engine/platform/Image.h"
#include "engine/render/UiCover.h"

namespace tz {
namespace {

struct Quad {
  Vec2 lo, hi;
  float alpha;
  bool plainPicture = true;  // false: a picture of several colours
  Vec4 clip{0.0f, 0.0f, 480.0f, 800.0f};
  bool turned = false;  // one corner moved off the rectangle
};

UiDrawList ListOf(const std::vector<Quad>& quads, Vec2 size) {
  static Picture plain, mixed;  // told apart by their ids (Plain)
  plain.width = plain.height = mixed.width = mixed.height = 1;
  plain.rgba = mixed.rgba = {255, 255, 255, 255};
  UiDrawList ui;
  ui.referenceSize = size;
  for (const Quad& q : quads) {
    const uint32_t first = static_cast<uint32_t>(ui.vertices.size());
    Vec2 p[6] = {q.lo, {q.hi.x, q.lo.y}, q.hi, q.lo, q.hi, {q.lo.x, q.hi.y}};
    if (q.turned) p[1].x -= 30.0f;
    for (const Vec2& v : p) ui.vertices.push_back({v, {0, 0}, {0.1f, 0.1f, 0.2f, q.alpha}});
    UiBatch b;
    b.texture = {q.plainPicture ? &plain : &mixed, q.plainPicture ? 1u : 2u, 1};
    b.clip = q.clip;
    b.firstVertex = first;
    b.vertexCount = 6;
    ui.batches.push_back(b);
  }
  return ui;
}

bool Plain(const UiTexture& t, Vec4* colour) {
  *colour = Vec4(1.0f);
  return t.id == 1;
}

UiCover CoverOf(const std::vector<Quad>& quads, Vec2 size = {480.0f, 800.0f}) {
  return FindUiCover(ListOf(quads, size), Plain);
}

UiDim DimOf(const std::vector<Quad>& quads) {
  return FindUiDim(ListOf(quads, {480.0f, 800.0f}), Plain);
}

TEST(UiCover, PlainNearlyOpaqueRectanglesCoverTheirCells) {
  struct Case {
    const char* what;
    std::vector<Quad> quads;
    bool covered;
    Vec4 open;  // x, y, width, height (checked only when covered)
  };
  const Case cases[] = {
      {"nothing drawn", {}, false, {}},
      {"a whole-screen page background", {{{0, 0}, {480, 800}, 0.95f}}, true, {0, 0, 0, 0}},
      {"a dialog's dimming shows the world", {{{0, 0}, {480, 800}, 0.6f}}, false, {}},
      {"a picture of several colours", {{{0, 0}, {480, 800}, 1.0f, false}}, false, {}},
      {"bands above and below: the open band, to the cells around it",
       {{{0, 0}, {480, 150}, 0.97f}, {{0, 500}, {480, 800}, 0.97f}},
       true,
       {0, 144, 480, 360}},
      {"a background clipped to the top half",
       {{{0, 0}, {480, 800}, 1.0f, true, {0, 0, 480, 400}}},
       true,
       {0, 400, 480, 400}},
      {"a small panel in the middle leaves the box whole",
       {{{100, 100}, {380, 700}, 1.0f}},
       false,
       {}},
      {"a turned quad is no rectangle",
       {{{0, 0}, {480, 800}, 1.0f, true, {0, 0, 480, 800}, true}},
       false,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const UiCover cover = CoverOf(c.quads);
    EXPECT_EQ(cover.covered, c.covered);
    if (!c.covered) continue;
    EXPECT_EQ(cover.open.x, c.open.x);
    EXPECT_EQ(cover.open.y, c.open.y);
    EXPECT_EQ(cover.open.z, c.open.z);
    EXPECT_EQ(cover.open.w, c.open.w);
  }
}

// A taller screen's canvas: a background of the reference height leaves the rest open, and
// one over the whole canvas reaches its last, partial, cells.
TEST(UiCover, CanvasesOfAnotherShapeAreMarkedToTheirEdges) {
  UiCover part = CoverOf({{{0, 0}, {480, 800}, 1.0f}}, {480.0f, 1003.0f});
  EXPECT_TRUE(part.covered);
  EXPECT_EQ(part.open.y, 800.0f);
  EXPECT_FLOAT_EQ(part.open.w, 203.0f);
  UiCover whole =
      CoverOf({{{0, 0}, {480, 1003}, 1.0f, true, {0, 0, 480, 1003}}}, {480.0f, 1003.0f});
  EXPECT_TRUE(whole.covered);
  EXPECT_EQ(whole.open.z * whole.open.w, 0.0f);
}

// A dialog's dimming: the first plain quad over the whole screen with one colour at its corners
// and an alpha below a cover's. Anything else is drawn as it is.
TEST(UiCover, TheDimmingIsAPlainSeeThroughQuadOverTheWholeScreen) {
  struct Case {
    const char* what;
    std::vector<Quad> quads;
    bool found;
    size_t quad;  // which one
  };
  const Case cases[] = {
      {"a dialog's dimming over the menu's buttons",
       {{{20, 700}, {140, 760}, 1.0f}, {{0, 0}, {480, 800}, 0.6f}, {{40, 200}, {440, 600}, 1.0f}},
       true,
       1},
      {"the first of two dimmings",
       {{{0, 0}, {480, 800}, 0.6f}, {{0, 0}, {480, 800}, 0.3f}},
       true,
       0},
      {"a page's background covers instead", {{{0, 0}, {480, 800}, 0.95f}}, false, 0},
      {"not the whole screen", {{{0, 0}, {480, 790}, 0.6f}}, false, 0},
      {"clipped to part of it", {{{0, 0}, {480, 800}, 0.6f, true, {0, 0, 480, 400}}}, false, 0},
      {"a picture of several colours", {{{0, 0}, {480, 800}, 0.6f, false}}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const UiDim dim = DimOf(c.quads);
    EXPECT_EQ(dim.found, c.found);
    if (!c.found) continue;
    EXPECT_EQ(dim.batch, c.quad);
    EXPECT_EQ(dim.vertex, c.quad * 6);
    EXPECT_FLOAT_EQ(dim.colour.w, c.quads[c.quad].alpha);
    EXPECT_FLOAT_EQ(dim.colour.z, 0.2f) << "the quad's colour times the picture's";
  }
}

}  // namespace
}  // namespace tz
