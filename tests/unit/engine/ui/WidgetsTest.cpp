// Widgets drawing themselves: text in each language's font (Arabic from the right), colour
// tags and the gradient on the quads, bar and radial fills, sliced backgrounds, and scene
// files naming the new component types.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneLoader.h"
#include "engine/ui/Controls.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"

namespace tz {
namespace {

// Sums absolute triangle areas, so winding does not matter and a collapsed quad adds nothing.
// Overlapping quads count twice, so comparing with an expected area catches overlaps as well as
// gaps.
float Area(const UiMesh& m) {
  float a = 0;
  for (const UiQuad& q : m.quads) {
    // Two triangles (0, 1, 2) and (0, 2, 3).
    auto tri = [](Vec2 p, Vec2 q2, Vec2 r) {
      // Half the cross product of two edges. A full 100 by 40 quad gives 2000 for each triangle,
      // 4000 together.
      return std::fabs((q2.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q2.y - p.y)) * 0.5f;
    };
    a += tri(q.v[0].position, q.v[1].position, q.v[2].position) +
         tri(q.v[0].position, q.v[2].position, q.v[3].position);
  }
  return a;
}

TEST(ImageWidget, FillsBarsAndRadialsByTheirAmount) {
  World w;
  GameObject* g = w.CreateObject("RunTime");
  auto* img = g->AddComponent<Image>();
  img->imageType = ImageType::Filled;
  struct Case {
    FillMethod method;
    int origin;
    float fill;
  };
  // The radial amounts are multiples of an eighth, where symmetry makes the covered area match the
  // fraction: 0.625 of 4000 is 2500. In between, angle and area part ways, so those amounts are
  // only checked for growth further down. The last case overfills on purpose.
  const Case cases[] = {
      {FillMethod::Horizontal, 0, 0.3f},  {FillMethod::Horizontal, 1, 0.7f},
      {FillMethod::Vertical, 0, 0.5f},    {FillMethod::Radial360, 2, 0.25f},
      {FillMethod::Radial360, 0, 0.625f}, {FillMethod::Radial360, 1, 0.125f},
      {FillMethod::Radial360, 3, 0.875f}, {FillMethod::Radial360, 0, 0.0f},
      {FillMethod::Horizontal, 0, 1.5f},
  };
  for (const Case& c : cases) {
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillAmount = c.fill;
    UiMesh m;
    img->Populate(m, {-50, -20}, {50, 20}, 1.0f);
    // The amount is held to 0..1, so 1.5 expects the full 4000 and 0.3 expects 1200. The allowance
    // is one percent plus a small constant, which leaves the empty fill some tolerance too.
    float want = 100 * 40 * std::clamp(c.fill, 0.0f, 1.0f);
    EXPECT_NEAR(Area(m), want, want * 0.01f + 0.01f) << int(c.method) << " " << c.fill;
    for (const UiQuad& q : m.quads)
      for (const UiVertex& v : q.v) {
        EXPECT_GE(v.position.x, -50.01f);
        EXPECT_LE(v.position.x, 50.01f);
        // The picture is mapped, not squeezed: u follows x.
        EXPECT_NEAR(v.uv.x, (v.position.x + 50) / 100, 1e-4f);
        // Positions have y up but v runs down: y 20 maps to 0 and y -20 to 1.
        EXPECT_NEAR(v.uv.y, (20 - v.position.y) / 40, 1e-4f);
      }
  }
  // Between the eighths a radial fill grows steadily (it sweeps an angle, not an area).
  img->fillMethod = FillMethod::Radial360;
  img->fillOrigin = 2;
  float last = 0;
  for (int k = 1; k <= 100; ++k) {
    img->fillAmount = k / 100.0f;
    UiMesh r;
    img->Populate(r, {-50, -20}, {50, 20}, 1.0f);
    float a = Area(r);
    // Since last starts at 0, even one percent must draw something, and each further percent must
    // add area.
    EXPECT_GT(a, last) << k;
    last = a;
  }
  EXPECT_NEAR(last, 4000, 0.1f);
  // A right-origin bar keeps the right end.
  img->fillMethod = FillMethod::Horizontal;
  img->fillOrigin = 1;
  img->fillAmount = 0.25f;
  UiMesh m;
  img->Populate(m, {0, 0}, {100, 10}, 1.0f);
  // A quarter of 100 is 25 units, so the single quad runs from x 75 to 100. Vertex 0 is on the
  // left edge and vertex 1 on the right.
  ASSERT_EQ(m.quads.size(), 1u);
  EXPECT_NEAR(m.quads[0].v[0].position.x, 75, 1e-4f);
  EXPECT_NEAR(m.quads[0].v[1].position.x, 100, 1e-4f);
}

TEST(ImageWidget, SlicedKeepsItsCornersAtAnySize) {
  World w;
  Picture px;
  px.width = px.height = 32;
  px.rgba.assign(32 * 32 * 4, 255);
  auto sprite = Sprite::FromImage("ButtonGreen", px);
  sprite->border = Vec4(8);
  GameObject* g = w.CreateObject("Button");
  auto* img = g->AddComponent<Image>();
  // The image gets a raw pointer, so the local sprite must stay in scope for as long as the image
  // is populated.
  img->sprite = sprite.get();
  img->imageType = ImageType::Sliced;
  UiMesh m;
  img->Populate(m, {0, 0}, {200, 60}, 1.0f);
  // Three columns by three rows. Counted from the bottom row, index 6 starts the top row.
  ASSERT_EQ(m.quads.size(), 9u);
  // The top-left corner quad: 8 x 8 units, a quarter of the picture's side in uv.
  const UiQuad& corner = m.quads[6];
  // The border of 8 stays 8 units wide on a 200 unit button, and 8 of 32 pixels is 0.25 in uv. The
  // middle takes up the stretch: 184 by 44 units.
  EXPECT_NEAR(corner.v[1].position.x - corner.v[0].position.x, 8, 1e-4f);
  EXPECT_NEAR(corner.v[1].uv.x - corner.v[0].uv.x, 0.25f, 1e-4f);
  EXPECT_NEAR(Area(m), 200 * 60, 0.1f);
}

TEST(TextWidget, DrawsEachLanguageWithItsFontAndColours) {
  World w;
  // The fonts must be registered before the lookups by name below can find them.
  RegisterLanguageFonts(w);
  GameObject* g = w.CreateObject("TextTapToPlay");
  auto* t = g->AddComponent<Text>();
  t->fontSize = 30;
  t->alignment = TextAnchor::MiddleCenter;
  struct Case {
    const char* font;
    const char* text;
  };
  const Case cases[] = {{"Font.EN.A", "Tap to play"}, {"Font.RU.B", "Нажмите"},
                        {"Font.SA.A", "اضغط للعب"},   {"Font.JP.B", "タップしてプレイ"},
                        {"Font.KR.A", "눌러서 시작"}, {"Font.CN.B", "点击开始"},
                        {"Font.VN.A", "Chạm để chơi"}};
  for (const Case& c : cases) {
    t->font = w.assets().Find<Font>(c.font);
    ASSERT_NE(t->font, nullptr) << c.font;
    t->text = c.text;
    UiMesh m;
    t->Populate(m, {-200, -40}, {200, 40}, 1.0f);
    // The shortest string has four characters. This is a lower bound because shaping and spaces
    // keep quads from matching characters one to one.
    ASSERT_GE(m.quads.size(), 4u) << c.text;
    float lo = 1e9, hi = -1e9;
    for (auto& q : m.quads) {
      lo = std::min(lo, q.v[0].position.x);
      hi = std::max(hi, q.v[1].position.x);
      EXPECT_NE(q.texture.image, nullptr);
    }
    // The rectangle is centred on x 0. The slack is there because this measures the glyph quads,
    // whose edges need not match the text's advance width.
    EXPECT_NEAR((lo + hi) / 2, 0, 4.0f) << c.text;  // centred
  }
  // Arabic reads from the right: the first letter's quad is the rightmost one.
  t->font = w.assets().Find<Font>("Font.SA.B");
  t->text = "عربى";
  UiMesh ar;
  t->Populate(ar, {-200, -40}, {200, 40}, 1.0f);
  const auto& glyphs = t->layout().glyphs;
  // Glyphs and quads are paired by index below, so their counts have to agree first.
  ASSERT_EQ(glyphs.size(), ar.quads.size());
  // A cluster is a glyph's place in the source text, so cluster 0 finds the first letter whatever
  // order the glyphs are stored in.
  size_t first = 0;
  for (size_t i = 0; i < glyphs.size(); ++i)
    if (glyphs[i].cluster == 0) first = i;
  for (auto& q : ar.quads) EXPECT_LE(q.v[0].position.x, ar.quads[first].v[0].position.x + 0.01f);

  // The gradient recolours every vertex from EndColor at the bottom to StartColor at the top.
  t->font = w.assets().Find<Font>("Font.EN.A");
  t->text = "YOU <color=green>WIN</color>";
  auto* grad = g->AddComponent<Gradient>();
  // Both colours have full green and differ only in red, so red equals the height fraction: 0.5
  // halfway up. This also shows that the gradient replaces the colour tag's colour.
  grad->StartColor = {1, 1, 0, 1};
  grad->EndColor = {0, 1, 0, 1};
  UiMesh m;
  t->Populate(m, {-200, -40}, {200, 40}, 1.0f);
  grad->ModifyMesh(m);
  // The gradient spans the mesh's own height, not the text rectangle, so the ends are measured
  // from the vertices.
  float top = -1e9, bottom = 1e9;
  for (auto& q : m.quads)
    for (auto& v : q.v) {
      top = std::max(top, v.position.y);
      bottom = std::min(bottom, v.position.y);
    }
  for (auto& q : m.quads)
    for (auto& v : q.v) {
      float tt = (v.position.y - bottom) / (top - bottom);
      EXPECT_NEAR(v.color.x, tt, 1e-4f);
      EXPECT_EQ(v.color.y, 1.0f);
    }
  // The same mesh is recoloured; positions do not change, so top and bottom still hold. With an
  // offset of 0.5 the lower half is entirely EndColor.
  grad->Offset = 0.5f;
  grad->ModifyMesh(m);
  for (auto& q : m.quads)
    for (auto& v : q.v)
      if (v.position.y < bottom + (top - bottom) * 0.5f) {
        EXPECT_EQ(v.color, grad->EndColor);
      }
  // A flat mesh (all vertices at one height) gets EndColor, not a division by zero.
  UiMesh flat;
  flat.Add({}, {0, 5}, {10, 5}, {0, 0, 1, 1}, Vec4(1));
  // Back to no offset, so that EndColor below comes from the zero height and not from the offset.
  grad->Offset = 0;
  grad->ModifyMesh(flat);
  for (auto& v : flat.quads[0].v) EXPECT_EQ(v.color, grad->EndColor);
}

TEST(UiScenes, SceneFilesNameTheUiTypes) {
  // Types and fonts are registered before loading, because the scene refers to both by name.
  RegisterUiTypes();
  World w;
  RegisterLanguageFonts(w);
  SceneLoader loader("/nonexistent");
  // Enums are written as numbers and the font by name. The scroll view's content is a path to a
  // child that appears later in the text.
  Json entry = Json::parse(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Scroll", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       {"type": "Image", "imageType": 3, "fillMethod": 4, "fillAmount": 0.5},
       {"type": "RectMask"}, {"type": "ScrollRect", "content": "@./Scroll/Content", "elasticity": 0.2}],
     "children": [{"name": "Content", "components": [
       {"type": "RectTransform"}, {"type": "VerticalLayoutGroup", "spacing": 4},
       {"type": "LayoutElement", "preferredHeight": 30}]}]},
    {"name": "Title", "components": [{"type": "Text", "text": "HIGH SCORE", "font": "Font.EN.A",
       "alignment": 4, "bestFit": true}, {"type": "Gradient", "EndColor": [1, 0, 0, 1]},
       {"type": "CanvasGroup", "alpha": 0.5}]},
    {"name": "Sensitivity", "components": [{"type": "Slider", "value": 0.6}, {"type": "Toggle"},
       {"type": "InputField", "characterLimit": 12}, {"type": "Button", "onClick": "Page.Go",
       "onClickArgs": [true]}]}]})");
  GameObject* root = loader.Instantiate(w, entry, nullptr);
  ASSERT_NE(root, nullptr);
  // A root alone does not prove a good load, because problems are collected in the loader's error
  // list.
  EXPECT_TRUE(loader.errors().empty()) << loader.ErrorText();
  auto* sr = root->FindChild("Scroll")->GetComponent<ScrollRect>();
  ASSERT_NE(sr, nullptr);
  // The path has become a pointer to the very object created for the child.
  EXPECT_EQ(sr->content, root->FindChild("Content"));
  EXPECT_EQ(root->FindChild("Title")->GetComponent<Text>()->font->fontSpec.weight, 700);
  EXPECT_EQ(root->FindChild("Title")->GetComponent<Gradient>()->EndColor, Vec4(1, 0, 0, 1));
  EXPECT_EQ(root->FindChild("Sensitivity")->GetComponent<Button>()->onClickArgs,
            Json::array({true}));
  UiDrawList list;
  BuildUiDrawList(w, list);
  EXPECT_FALSE(list.vertices.empty());
}

}  // namespace
}  // namespace tz
