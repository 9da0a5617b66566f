#include "engine/ui/Widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/LanguageFonts.h"
#include "engine/ui/Controls.h"
#include "engine/ui/RectTransform.h"

namespace tz {

TZ_REFLECT(Text) {
  t.Field("text", &Text::text).Field("color", &Text::color).Field("fontSize", &Text::fontSize);
  t.Field("font", &Text::font)
      .Field("alignment", &Text::alignment)
      .Field("horizontalOverflow", &Text::horizontalOverflow)
      .Field("richText", &Text::richText)
      .Field("bestFit", &Text::bestFit)
      .Field("minSize", &Text::minSize)
      .Field("maxSize", &Text::maxSize)
      .Field("lineSpacing", &Text::lineSpacing)
      .Field("raycastTarget", static_cast<bool Text::*>(&Text::raycastTarget));
}
TZ_REFLECT(Image) {
  t.Field("sprite", &Image::sprite)
      .Field("color", &Image::color)
      .Field("fillAmount", &Image::fillAmount);
  t.Field("imageType", &Image::imageType)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("raycastTarget", static_cast<bool Image::*>(&Image::raycastTarget));
}
TZ_REFLECT(Button) {
  t.Field("interactable", &Button::interactable).Field("onClick", &Button::onClick);
  t.Field("target", &Button::target)
      .Field("onClickArgs", &Button::onClickArgs)
      .Field("targetGraphic", &Button::targetGraphic)
      .Field("normalColor", &Button::normalColor)
      .Field("pressedColor", &Button::pressedColor)
      .Field("disabledColor", &Button::disabledColor);
  t.Method("Click", &Button::Click);
  t.ListInstances();  // scripts and the bot find buttons by name without a walk of the tree
}
TZ_REFLECT(Gradient) {
  t.Field("GradientType", &Gradient::GradientType)
      .Field("Offset", &Gradient::Offset)
      .Field("StartColor", &Gradient::StartColor)
      .Field("EndColor", &Gradient::EndColor);
}

// ---- sprites and meshes ---------------------------------------------------------------

std::unique_ptr<Sprite> Sprite::FromImage(std::string name, Picture image) {
  auto s = std::make_unique<Sprite>();
  s->name = std::move(name);
  s->image = std::make_shared<Picture>(std::move(image));
  s->textureId = NextTextureId();
  return s;
}

Vec2 Sprite::size() const {
  if (rect.z > 0 && rect.w > 0) return {rect.z, rect.w};
  return image ? Vec2(image->width, image->height) : Vec2(0.0f);
}

Vec4 Sprite::uv() const {
  if (!image || image->width <= 0 || image->height <= 0) return {0, 0, 1, 1};
  if (rect.z <= 0 || rect.w <= 0) return {0, 0, 1, 1};
  float w = float(image->width), h = float(image->height);
  return {rect.x / w, rect.y / h, (rect.x + rect.z) / w, (rect.y + rect.w) / h};
}

void UiMesh::Add(UiTexture tex, Vec2 min, Vec2 max, Vec4 uv, Vec4 color) {
  UiQuad q;
  q.texture = tex;
  q.v[0] = {{min.x, max.y}, {uv.x, uv.y}, color};
  q.v[1] = {{max.x, max.y}, {uv.z, uv.y}, color};
  q.v[2] = {{max.x, min.y}, {uv.z, uv.w}, color};
  q.v[3] = {{min.x, min.y}, {uv.x, uv.w}, color};
  quads.push_back(q);
}

void RegisterLanguageFonts(World& world) {
  for (const LanguageFonts& l : LanguageFontTable())
    for (int k = 0; k < 2; ++k) {
      std::string name = "Font." + l.code + (k == 0 ? ".A" : ".B");
      if (world.assets().Find<Font>(name)) continue;
      auto f = std::make_unique<Font>();
      f->name = name;
      f->fontSpec = k == 0 ? l.fontA : l.fontB;
      world.assets().Add(std::move(f));
    }
}

// ---- Image ----------------------------------------------------------------------------

namespace {

// The point of a [0,1] square's edge in the direction of `angle` (radians) from its centre.
Vec2 SquareEdge(float angle) {
  Vec2 d{std::cos(angle), std::sin(angle)};
  float t = 0.5f / std::max(std::fabs(d.x), std::fabs(d.y));
  return Vec2(0.5f) + d * t;
}

void AddRadial(UiMesh& mesh, UiTexture tex, Vec2 min, Vec2 max, Vec4 uv, Vec4 color, float fill,
               int origin, bool clockwise) {
  constexpr float kPi = 3.14159265358979f;
  const float starts[4] = {-kPi / 2, 0.0f, kPi / 2, kPi};  // bottom, right, top, left
  float a0 = starts[std::clamp(origin, 0, 3)];
  float sweep = fill * 2 * kPi * (clockwise ? -1.0f : 1.0f);
  // Edge points along the sweep: its two ends and the square's corners in between.
  std::vector<Vec2> pts{SquareEdge(a0)};
  for (int k = 0; k < 8; ++k) {
    // Corners lie at 45 + 90 k degrees; walk them in the sweep's direction.
    float step = clockwise ? -1.0f : 1.0f;
    float rel0 = std::fmod((kPi / 4 - a0) * step + 8 * kPi, kPi / 2);
    float rel = rel0 + k * kPi / 2;  // angle travelled to reach the k-th corner
    if (rel <= 1e-5f) continue;
    if (rel >= std::fabs(sweep) - 1e-5f) break;
    pts.push_back(SquareEdge(a0 + step * rel));
  }
  pts.push_back(SquareEdge(a0 + sweep));
  auto place = [&](Vec2 n) { return min + n * (max - min); };
  auto uvAt = [&](Vec2 n) { return Vec2(uv.x + n.x * (uv.z - uv.x), uv.w + n.y * (uv.y - uv.w)); };
  Vec2 c{0.5f};
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    UiQuad q;
    q.texture = tex;
    Vec2 n[4] = {c, pts[i], pts[i + 1], pts[i + 1]};
    for (int k = 0; k < 4; ++k) q.v[k] = {place(n[k]), uvAt(n[k]), color};
    mesh.quads.push_back(q);
  }
}

}  // namespace

void Image::Populate(UiMesh& mesh, Vec2 min, Vec2 max, float) {
  Vec4 c = color * tint;
  UiTexture tex = sprite ? sprite->texture() : UiTexture{};
  Vec4 uv = sprite ? sprite->uv() : Vec4(0, 0, 1, 1);
  if (imageType == ImageType::Filled) {
    float f = std::clamp(fillAmount, 0.0f, 1.0f);
    if (!(f > 0.0f)) return;
    if (f >= 1.0f) {
      mesh.Add(tex, min, max, uv, c);
      return;
    }
    if (fillMethod == FillMethod::Radial360) {
      AddRadial(mesh, tex, min, max, uv, c, f, fillOrigin, fillClockwise);
      return;
    }
    Vec2 a = min, b = max;
    Vec4 u = uv;
    if (fillMethod == FillMethod::Horizontal) {
      float w = (max.x - min.x) * f, du = (uv.z - uv.x) * f;
      if (fillOrigin == 1)
        a.x = max.x - w, u.x = uv.z - du;
      else
        b.x = min.x + w, u.z = uv.x + du;
    } else {
      float h = (max.y - min.y) * f, dv = (uv.w - uv.y) * f;  // v grows downwards
      if (fillOrigin == 1)
        a.y = max.y - h, u.w = uv.y + dv;
      else
        b.y = min.y + h, u.y = uv.w - dv;
    }
    mesh.Add(tex, a, b, u, c);
    return;
  }
  if (imageType == ImageType::Sliced && sprite && sprite->border != Vec4(0.0f)) {
    Vec2 px = sprite->size();
    Vec4 bd = sprite->border;  // left, bottom, right, top
    // Borders shrink together when the rectangle is smaller than they are.
    float sx = std::min(1.0f, (max.x - min.x) / std::max(1e-3f, bd.x + bd.z));
    float sy = std::min(1.0f, (max.y - min.y) / std::max(1e-3f, bd.y + bd.w));
    float xs[4] = {min.x, min.x + bd.x * sx, max.x - bd.z * sx, max.x};
    float ys[4] = {min.y, min.y + bd.y * sy, max.y - bd.w * sy, max.y};
    float us[4] = {uv.x, uv.x + bd.x / px.x * (uv.z - uv.x), uv.z - bd.z / px.x * (uv.z - uv.x),
                   uv.z};
    float vs[4] = {uv.w, uv.w - bd.y / px.y * (uv.w - uv.y), uv.y + bd.w / px.y * (uv.w - uv.y),
                   uv.y};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i)
        if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
          mesh.Add(tex, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]},
                   {us[i], vs[j + 1], us[i + 1], vs[j]}, c);
    return;
  }
  mesh.Add(tex, min, max, uv, c);
}

// ---- Text -----------------------------------------------------------------------------

namespace {

bool SameSettings(const TextSettings& a, const TextSettings& b) {
  return a.font == b.font && a.fontSize == b.fontSize && a.lineSpacing == b.lineSpacing &&
         a.box == b.box && a.alignment == b.alignment && a.wrap == b.wrap &&
         a.richText == b.richText && a.bestFit == b.bestFit && a.minSize == b.minSize &&
         a.maxSize == b.maxSize && a.rasterScale == b.rasterScale;
}

// Laid out with this colour, a glyph that no colour tag covers keeps it, so a change of the
// text's colour (a fade, a tint) recolours the glyphs without shaping the text again.
const Vec4 kUntinted{-1.0f, -1.0f, -1.0f, 1.0f};

const FontChain& DefaultFont() {
  static const FontChain* f = &FontLibrary::Get().Resolve(FindLanguageFonts("EN")->fontB);
  return *f;
}

}  // namespace

void Text::Populate(UiMesh& mesh, Vec2 min, Vec2 max, float rasterScale) {
  TextSettings s;
  s.font = font ? &font->chain() : &DefaultFont();
  s.fontSize = static_cast<float>(fontSize);
  s.lineSpacing = lineSpacing;
  s.box = max - min;
  s.alignment = alignment;
  s.wrap = horizontalOverflow == TextOverflow::Wrap;
  s.richText = richText;
  s.bestFit = bestFit;
  s.minSize = minSize;
  s.maxSize = maxSize;
  s.color = color * tint;
  s.rasterScale = rasterScale;
  Cache& c = cache_.value;
  GlyphAtlas& atlas = GlyphAtlas::Get();
  if (!c.valid || c.text != text || !SameSettings(c.settings, s) ||
      c.atlasGeneration != atlas.generation()) {
    c.atlasGeneration = atlas.generation();
    c.text = text;
    c.settings = s;
    TextSettings untinted = s;
    untinted.color = kUntinted;
    c.result = LayoutText(text, untinted);
    c.tagColors.clear();
    for (const LaidGlyph& g : c.result.glyphs) c.tagColors.push_back(g.color);
    c.valid = true;
    c.colored = false;
  }
  if (!c.colored || c.color != s.color) {
    c.color = s.color;
    c.colored = true;
    for (size_t i = 0; i < c.result.glyphs.size(); ++i) {
      Vec4 tag = c.tagColors[i];
      c.result.glyphs[i].color = tag.x < 0 ? s.color : Vec4(Vec3(tag), tag.w * s.color.w);
    }
  }
  const auto& pages = atlas.pages();
  for (const LaidGlyph& g : c.result.glyphs) {
    if (g.page < 0 || g.page >= static_cast<int>(pages.size())) continue;
    const AtlasPage& p = *pages[g.page];
    float w = float(p.image.width), h = float(p.image.height);
    Vec2 a{min.x + g.position.x, max.y - g.position.y - g.size.y};
    Vec2 b{min.x + g.position.x + g.size.x, max.y - g.position.y};
    Vec4 uv{g.px / w, g.py / h, (g.px + g.pw) / w, (g.py + g.ph) / h};
    mesh.Add({&p.image, p.id, p.version}, a, b, uv, g.color);
  }
}

// ---- Button ---------------------------------------------------------------------------

Graphic* Button::graphic() const {
  if (targetGraphic) return targetGraphic;
  return gameObject() ? gameObject()->GetComponent<Graphic>() : nullptr;
}

bool CallByName(GameObject* target, const std::string& name, const Json& args) {
  if (!target || name.empty()) return false;
  size_t dot = name.find('.');
  if (dot == std::string::npos) {
    Log().error("ui: '{}' is not written Component.Method", name);
    return false;
  }
  Component* c = target->GetComponentByName(name.substr(0, dot));
  const MethodInfo* m = c ? c->type()->FindMethod(name.substr(dot + 1)) : nullptr;
  if (!m) {
    Log().error("ui: '{}' has no {}", target->name(), name);
    return false;
  }
  m->call(*c, args.is_array() ? args : Json::array());
  return true;
}

bool Button::Click() {
  if (!interactable || !gameObject()->activeInHierarchy() || !enabled()) return false;
  for (GameObject* g = gameObject(); g; g = g->parent())
    if (auto* cg = g->GetComponent<CanvasGroup>(); cg && !cg->interactable) return false;
  if (target) return CallByName(target, onClick, onClickArgs);
  // The handler sits on the button's object or on one of its parents (a dialog's page).
  size_t dot = onClick.find('.');
  if (dot != std::string::npos)
    for (GameObject* g = gameObject(); g; g = g->parent())
      if (g->GetComponentByName(onClick.substr(0, dot))) return CallByName(g, onClick, onClickArgs);
  return CallByName(gameObject(), onClick, onClickArgs);
}

void Button::UiLayout() {
  Graphic* g = graphic();
  if (!g) return;
  bool live = interactable;
  for (GameObject* o = gameObject(); o && live; o = o->parent())
    if (auto* cg = o->GetComponent<CanvasGroup>(); cg && !cg->interactable) live = false;
  g->tint = !live ? disabledColor : pressed_ ? pressedColor : normalColor;
}

// ---- Gradient -------------------------------------------------------------------------

void Gradient::ModifyMesh(UiMesh& mesh) {
  if (mesh.quads.empty()) return;
  int axis = GradientType == Type::Horizontal ? 0 : 1;
  float lo = mesh.quads[0].v[0].position[axis], hi = lo;
  for (auto& q : mesh.quads)
    for (auto& v : q.v) {
      lo = std::min(lo, v.position[axis]);
      hi = std::max(hi, v.position[axis]);
    }
  // A flat text (one row of vertices) has no span to blend over: it takes EndColor.
  float span = hi - lo;
  for (auto& q : mesh.quads)
    for (auto& v : q.v) {
      float t = span > 0 ? (v.position[axis] - lo) / span - Offset : -Offset;
      t = std::clamp(t, 0.0f, 1.0f);
      v.color = glm::mix(EndColor, StartColor, t);
    }
}

void RegisterUiTypes() {
  Text::StaticType();
  Image::StaticType();
  Button::StaticType();
  Gradient::StaticType();
  RectTransform::StaticType();
  Canvas::StaticType();
  CanvasGroup::StaticType();
  RectMask::StaticType();
  LayoutElement::StaticType();
  VerticalLayoutGroup::StaticType();
  HorizontalLayoutGroup::StaticType();
  RegisterControlTypes();
}

}  // namespace tz
