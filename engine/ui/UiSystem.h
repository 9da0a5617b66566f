// The user-interface system of a world: it lays out every canvas, routes pointer events to
// the top-most widget under the pointer (what no widget takes goes on to the game's touch
// area through Input), keeps the focus of text inputs, and fills the UiDrawList the renderer
// draws.
//
// Each frame, before any component runs, it lays the canvases out and routes that frame's
// pointer events; BuildUiDrawList lays them out again (game code has changed them since) and
// emits their quads in drawing order.
#pragma once
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponentKinds.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiHandler.h"

namespace tz {

class InputField;

// A 2D affine map: canvas point = m * (x, y, 1).
struct UiAffine {
  Vec2 col0{1, 0}, col1{0, 1}, col2{0, 0};
  Vec2 Apply(Vec2 p) const { return col0 * p.x + col1 * p.y + col2; }
  UiAffine Then(const UiAffine& local) const;  // this * local
  bool Invert(UiAffine& out) const;
};

// An object's place after a layout pass.
struct UiNode {
  GameObject* object = nullptr;
  int canvas = 0;               // index in the pass's canvas list
  UiAffine toCanvas;            // local (pivot at 0, y up) to canvas units
  Vec2 rectMin{0}, rectMax{0};  // local rectangle
  Vec4 clip{0};                 // canvas-space clip box: min x, min y, max x, max y
  float alpha = 1.0f;
  bool blocksRaycasts = true;
  bool interactable = true;
  Vec2 positionAtLayout{0};  // the object's local position when laid out
  // The node's rectangle as a canvas-space box (min x, min y, max x, max y).
  Vec4 Bounds() const;
};

class UiSystem : public System {
 public:
  static UiSystem& Of(World& world);  // made on first use
  explicit UiSystem(World& world) : world_(world) {}

  void AddCanvas(Canvas* c);
  void RemoveCanvas(Canvas* c);

  // Lays out every active canvas (rectangles, clip boxes, fades).
  void Layout();
  const std::vector<UiNode>& nodes() const { return nodes_; }
  const UiNode* NodeOf(const GameObject* g) const;
  // The canvas size in canvas units and canvas units per screen pixel.
  Vec2 canvasSize() const { return canvasSize_; }
  float canvasScale() const { return canvasScale_; }
  Vec2 ScreenToCanvas(Vec2 screen) const;

  // The top-most object with a raycast-target widget under a canvas point, or null.
  GameObject* Raycast(Vec2 canvasPoint) const;

  void FrameStart() override;  // layout, then pointer routing and typing
  void FrameEnd() override {}

  // Fills `out` (cleared first) with every canvas's quads, batched.
  void BuildDrawList(UiDrawList& out);

  InputField* focused() const;
  void SetFocus(InputField* field);

  // How far a pointer moves (canvas units) before a press becomes a drag.
  float dragThreshold = 10.0f;

 private:
  struct Pointer {
    UiPointer state;
    std::weak_ptr<void> pressLife, dragLife;
    Component* press = nullptr;  // the component whose UiHandler took the press
    Component* drag = nullptr;
    GameObject* pressObject = nullptr;
    std::weak_ptr<void> pressObjectLife;
  };
  void Visit(GameObject* g, const UiNode& parent, int canvas);
  void Route(Input& input);
  void Type(Input& input);
  static Component* HandlerFor(GameObject* hit, bool drag);

  World& world_;
  std::vector<Canvas*> canvases_;
  // The UI roles of each component type (the layout pass's type tests).
  mutable UiComponentKinds kinds_;
  std::vector<Canvas*> ordered_;
  std::vector<UiNode> nodes_;
  // Each laid-out object with its node, in the order of the pass (a layout allocates
  // nothing once the lists have grown); sorted when first looked up, the later node of an
  // object met twice winning.
  mutable std::vector<std::pair<const GameObject*, size_t>> index_;
  mutable bool indexSorted_ = false;
  std::unordered_map<int, Pointer> pointers_;
  Component* focus_ = nullptr;
  std::weak_ptr<void> focusLife_;
  Vec2 canvasSize_{480.0f, 800.0f};
  float canvasScale_ = 1.0f;         // screen pixels per unit of the first canvas
  std::vector<float> canvasPixels_;  // screen pixels per unit, per canvas of the pass
};

// Lays out the world's canvases and fills the draw list; an empty list without canvases.
void BuildUiDrawList(World& world, UiDrawList& out);
// The layout pass of BuildUiDrawList without the quads (a headless run that draws nothing):
// layout groups and widgets leave the same state as after a drawn frame.
void LayOutUi(World& world);

}  // namespace tz
