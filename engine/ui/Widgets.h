// User-interface widgets as components on scene objects: the data the game logic reads and
// writes (text, colour, fill, interactable) and how each one draws itself into quads.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/platform/Image.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiHandler.h"

namespace tz {

// Adds the two fonts of every display language as Font assets named "Font.<code>.A" (bold)
// and "Font.<code>.B" (regular), e.g. "Font.SA.A"; codes as in the language table.
void RegisterLanguageFonts(World& world);

// One quad of a widget, in the widget's local space (pivot at 0, y up).
struct UiQuad {
  UiTexture texture;
  UiVertex v[4];  // top left, top right, bottom right, bottom left
};
struct UiMesh {
  std::vector<UiQuad> quads;
  void Add(UiTexture tex, Vec2 min, Vec2 max, Vec4 uv, Vec4 color);
};

// Components that change a widget's quads after it builds them (the text gradient).
class MeshEffect {
 public:
  virtual ~MeshEffect() = default;
  virtual void ModifyMesh(UiMesh& mesh) = 0;
};

// What every drawn widget shares: its colour tint from a button and whether it takes
// pointer presses. Rect is the widget's rectangle in its local space.
class Graphic : public Component {
 public:
  bool raycastTarget = true;
  Vec4 tint{1.0f};  // set by a button's pressed / disabled look, not saved
  // Canvas units per screen pixel, for sharp text.
  virtual void Populate(UiMesh& mesh, Vec2 rectMin, Vec2 rectMax, float rasterScale) = 0;
};

enum class TextOverflow { Wrap = 0, Overflow = 1 };

class Text : public Graphic {
  TZ_COMPONENT(Text)
 public:
  std::string text;
  Vec4 color{1.0f};
  int fontSize = 24;
  Font* font = nullptr;
  TextAnchor alignment = TextAnchor::UpperLeft;
  TextOverflow horizontalOverflow = TextOverflow::Wrap;
  bool richText = true;
  bool bestFit = false;
  int minSize = 10, maxSize = 40;
  float lineSpacing = 1.0f;

  Text() { raycastTarget = false; }
  void Populate(UiMesh& mesh, Vec2 rectMin, Vec2 rectMax, float rasterScale) override;
  // The layout of the last draw (tests, and widgets that size themselves to their text).
  const TextLayoutResult& layout() const { return cache_.value.result; }

 private:
  struct Cache {
    std::string text;
    TextSettings settings;
    const FontChain* chain = nullptr;
    TextLayoutResult result;
    // Each glyph's colour from its colour tag (x < 0: none, the text's own colour).
    std::vector<Vec4> tagColors;
    Vec4 color{1.0f};  // the colour the glyphs of `result` carry
    uint64_t atlasGeneration = 0;
    bool valid = false;
    bool colored = false;
  };
  // Copies of a Text (clones) lay out again rather than share a layout.
  struct NoCopyCache {
    Cache value;
    NoCopyCache() = default;
    NoCopyCache(const NoCopyCache&) {}
    NoCopyCache& operator=(const NoCopyCache&) { return *this; }
  };
  NoCopyCache cache_;
};

enum class ImageType { Simple = 0, Sliced = 1, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };

class Image : public Graphic {
  TZ_COMPONENT(Image)
 public:
  Sprite* sprite = nullptr;
  Vec4 color{1.0f};
  float fillAmount = 1.0f;
  ImageType imageType = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right,
  // 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;

  void Populate(UiMesh& mesh, Vec2 rectMin, Vec2 rectMax, float rasterScale) override;
};

// Takes presses: the pressed look while held, onClick when released over it (a drag that a
// scroll view takes cancels the click).
class Button : public Component, public UiHandler {
  TZ_COMPONENT(Button)
 public:
  bool interactable = true;
  // Method called by a press: "Component.Method" on the target object (when empty: on this
  // object or the nearest parent that has that component), with onClickArgs; or empty.
  std::string onClick;
  GameObject* target = nullptr;
  Json onClickArgs = Json::array();
  // The look: the graphic tinted (this object's Image or Text when empty) and its tints.
  Graphic* targetGraphic = nullptr;
  Vec4 normalColor{1.0f};
  Vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Vec4 disabledColor{1.0f};

  // Runs onClick if the button is interactable and showing. True when a method ran.
  bool Click();
  bool pressed() const { return pressed_; }
  Graphic* graphic() const;

  bool TakesPress() const override { return true; }
  void OnPointerDown(const UiPointer&) override { pressed_ = true; }
  void OnPointerUp(const UiPointer&) override { pressed_ = false; }
  void OnPointerClick(const UiPointer&) override { Click(); }
  void UiLayout() override;

 private:
  bool pressed_ = false;
};

// Tints a text's quads from EndColor at the lowest (or leftmost) vertex to StartColor at the
// highest (or rightmost); Offset shifts the blend point.
class Gradient : public Component, public MeshEffect {
  TZ_COMPONENT(Gradient)
 public:
  enum class Type { Vertical = 0, Horizontal = 1 };
  Type GradientType = Type::Vertical;
  float Offset = 0.0f;
  Vec4 StartColor{1.0f};
  Vec4 EndColor{0.0f, 0.0f, 0.0f, 1.0f};

  void ModifyMesh(UiMesh& mesh) override;
};

// Calls "Component.Method" on `target` with `args`. False (and a log line) when there is no
// such component or method.
bool CallByName(GameObject* target, const std::string& componentDotMethod, const Json& args);

void RegisterUiTypes();

}  // namespace tz
