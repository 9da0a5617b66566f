// The user interface as a frame sees it: pointer routing to the top-most widget (and the
// rest to the game's touch area), scroll views, text inputs, sliders and toggles, layout on
// the reference canvas, and the draw list.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/platform/Input.h"
#include "engine/text/LanguageFonts.h"
#include "engine/ui/Controls.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "game/runner/GestureInput.h"

namespace tz {

// Counts the calls a button, slider, toggle or input field makes by name.
class UiProbe : public Component {
  TZ_COMPONENT(UiProbe)
 public:
  int clicks = 0, changes = 0, ends = 0;
  std::string lastArg;
  size_t gamePointerEvents = 0;  // what the game's touch area saw in the last frame
  void Update() override { gamePointerEvents = Input::Of(world()).pointerEvents().size(); }
  void Clicked() { ++clicks; }
  void ClickedWith(std::string a) {
    ++clicks;
    lastArg = a;
  }
  void Changed() { ++changes; }
  void Ended() { ++ends; }
};
TZ_REFLECT(UiProbe) {
  t.Method("Clicked", &UiProbe::Clicked)
      .Method("ClickedWith", &UiProbe::ClickedWith)
      .Method("Changed", &UiProbe::Changed)
      .Method("Ended", &UiProbe::Ended);
}

namespace {

struct UiWorld {
  World world;
  GameObject* canvas;
  UiWorld() {
    RegisterUiTypes();
    canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    world.RunActivation(canvas);
    UiSystem::Of(world);
  }
  // A child with a rectangle: position of its centre in canvas units (y up) and its size.
  GameObject* Box(const char* name, GameObject* parent, Vec2 centre, Vec2 size, bool image = true) {
    GameObject* g = world.CreateObject(name, parent ? parent : canvas);
    auto* rt = g->AddComponent<RectTransform>();
    Vec2 psize = parent ? Vec2(0) : Vec2(480, 800);
    rt->anchorMin = rt->anchorMax = parent ? Vec2(0.5f) : Vec2(0.0f);
    rt->sizeDelta = size;
    g->transform().setLocalPosition({centre.x - psize.x * 0, centre.y, 0});
    if (image) g->AddComponent<Image>();
    world.RunActivation(g);
    return g;
  }
  // Screen pixels are y down; the canvas is y up.
  static Vec2 Screen(Vec2 canvasPoint) { return {canvasPoint.x, 800 - canvasPoint.y}; }
  void Push(PointerPhase ph, Vec2 canvasPoint, int id = 0) {
    Input::Of(world).PushPointer({ph, Screen(canvasPoint), id});
  }
  void Frame() { world.Step(1.0f / 60.0f); }
  void Tap(Vec2 p) {
    Push(PointerPhase::Down, p);
    Push(PointerPhase::Up, p);
    Frame();
  }
};

Button* AddButton(GameObject* g, UiProbe* probe, const char* method = "UiProbe.Clicked") {
  auto* b = g->AddComponent<Button>();
  b->onClick = method;
  b->target = probe->gameObject();
  return b;
}

TEST(UiRouting, PressesGoToTheTopMostWidgetAndTheRestToTheGame) {
  UiWorld u;
  GameObject* probeObj = u.world.CreateObject("Probe");
  auto* probe = probeObj->AddComponent<UiProbe>();
  u.world.RunActivation(probeObj);
  GameObject* back = u.Box("Back", nullptr, {240, 400}, {200, 200});
  GameObject* front = u.Box("Front", nullptr, {240, 400}, {100, 100});
  auto* bBack = AddButton(back, probe, "UiProbe.ClickedWith");
  bBack->onClickArgs = Json::array({"back"});
  auto* bFront = AddButton(front, probe, "UiProbe.ClickedWith");
  bFront->onClickArgs = Json::array({"front"});

  struct Case {
    Vec2 at;
    const char* want;  // "" when the game gets the press
  };
  const Case cases[] = {
      {{240, 400}, "front"}, {{300, 460}, "back"}, {{330, 400}, "back"},
      {{400, 700}, ""},      {{20, 20}, ""},
  };
  for (const Case& c : cases) {
    probe->lastArg.clear();
    int before = probe->clicks;
    u.Push(PointerPhase::Down, c.at);
    u.Push(PointerPhase::Up, c.at);
    u.Frame();
    EXPECT_EQ(probe->lastArg, c.want) << c.at.x << "," << c.at.y;
    EXPECT_EQ(probe->clicks - before, *c.want ? 1 : 0);
    EXPECT_EQ(probe->gamePointerEvents, *c.want ? 0u : 2u);
    EXPECT_EQ(Input::Of(u.world).allPointerEvents().size(), 0u);  // cleared at the frame's end
  }
  // A button that is not interactable takes the press (it is in the way) but does nothing.
  bFront->interactable = false;
  int before = probe->clicks;
  u.Tap({240, 400});
  EXPECT_EQ(probe->clicks, before);
  // Released away from the button: no click.
  bFront->interactable = true;
  u.Push(PointerPhase::Down, {240, 400});
  u.Frame();
  EXPECT_TRUE(bFront->pressed());
  u.Push(PointerPhase::Move, {240, 650});
  u.Push(PointerPhase::Up, {240, 650});
  u.Frame();
  EXPECT_FALSE(bFront->pressed());
  EXPECT_EQ(probe->clicks, before);
  // A switched-off object and a canvas group that lets presses through both let it reach
  // what is under them.
  front->SetActive(false);
  u.Tap({240, 400});
  EXPECT_EQ(probe->lastArg, "back");
  auto* cg = back->AddComponent<CanvasGroup>();
  cg->blocksRaycasts = false;
  probe->lastArg.clear();
  u.Tap({240, 400});
  EXPECT_EQ(probe->lastArg, "");
  // Without a target, the handler is found on the button's object or a parent (the dialog).
  GameObject* dialog = u.Box("Dialog", nullptr, {240, 100}, {200, 100}, false);
  auto* own = dialog->AddComponent<UiProbe>();
  GameObject* ok = u.Box("ButtonOk", dialog, {0, 0}, {80, 40});
  ok->AddComponent<Button>()->onClick = "UiProbe.Clicked";
  u.Tap({240, 100});
  EXPECT_EQ(own->clicks, 1);
}

TEST(UiRouting, APressOnAButtonNeverBecomesASwipe) {
  UiWorld u;
  GameObject* probeObj = u.world.CreateObject("Probe");
  auto* probe = probeObj->AddComponent<UiProbe>();
  GameObject* pause = u.Box("ButtonPause", nullptr, {440, 760}, {60, 60});
  AddButton(pause, probe);
  GameObject* touch = u.world.CreateObject("Touch");
  auto* gesture = touch->AddComponent<GestureInput>();
  u.world.RunActivation(touch);
  u.Frame();
  // A drag that starts on the button: the button's, not a swipe, and no click (it left).
  u.Push(PointerPhase::Down, {440, 760});
  u.Push(PointerPhase::Move, {440, 700});
  u.Push(PointerPhase::Move, {440, 600});
  u.Push(PointerPhase::Up, {440, 600});
  u.Frame();
  EXPECT_EQ(probe->clicks, 0);
  // Two quick taps on the button: two clicks, no double tap for the hoverboard.
  u.Tap({440, 760});
  u.Tap({440, 760});
  EXPECT_EQ(probe->clicks, 2);
  EXPECT_EQ(gesture->doubleTaps, 0);
  // The same two taps on open ground are the game's.
  u.Tap({240, 300});
  u.Tap({240, 300});
  EXPECT_EQ(gesture->doubleTaps, 1);
}

TEST(UiRouting, AGestureThatMovedOnOverAButtonWithNothingToDragIsNoClick) {
  // A wide dialog button with nothing under it that scrolls: a tap (also one that trembles
  // less than the drag threshold) clicks; a swipe that starts on it clicks nothing, even when
  // it ends over it, or comes back to where it started, within one frame or over several.
  struct Case {
    const char* what;
    std::vector<Vec2> path;  // down, moves..., up (canvas units)
    bool framePerStep;
    int clicks;
  } cases[] = {
      {"tap", {{240, 400}, {240, 400}}, false, 1},
      {"trembling tap", {{240, 400}, {245, 403}, {243, 398}}, true, 1},
      {"swipe along the button", {{180, 400}, {240, 400}, {300, 400}}, false, 0},
      {"slow swipe along the button", {{180, 400}, {220, 400}, {260, 400}, {300, 400}}, true, 0},
      {"swipe out and back", {{240, 400}, {240, 600}, {240, 402}}, true, 0},
  };
  for (const Case& c : cases) {
    UiWorld u;
    GameObject* probeObj = u.world.CreateObject("Probe");
    auto* probe = probeObj->AddComponent<UiProbe>();
    GameObject* dialog = u.Box("Dialog", nullptr, {240, 400}, {440, 500});
    AddButton(u.Box("ButtonResume", dialog, {0, 0}, {400, 120}), probe);
    u.Frame();
    for (size_t i = 0; i < c.path.size(); ++i) {
      PointerPhase phase = i == 0                   ? PointerPhase::Down
                           : i + 1 == c.path.size() ? PointerPhase::Up
                                                    : PointerPhase::Move;
      u.Push(phase, c.path[i]);
      if (c.framePerStep) u.Frame();
    }
    if (!c.framePerStep) u.Frame();
    EXPECT_EQ(probe->clicks, c.clicks) << c.what;
    // The next tap on it clicks as ever: nothing of the gesture is left over.
    u.Tap({240, 400});
    EXPECT_EQ(probe->clicks, c.clicks + 1) << c.what;
  }
}

TEST(UiLayout, AnchorsPivotsAndScreenScaling) {
  UiWorld u;
  // Top-right corner button, 80 x 40, 10 units in from both edges.
  GameObject* g = u.world.CreateObject("Corner", u.canvas);
  auto* rt = g->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = {1, 1};
  rt->pivot = {1, 1};
  rt->sizeDelta = {80, 40};
  g->transform().setLocalPosition({-10, -10, 0});
  g->AddComponent<Image>();
  // A bar stretched along the bottom with 20 units of margin and 30 high.
  GameObject* bar = u.world.CreateObject("Bar", u.canvas);
  auto* brt = bar->AddComponent<RectTransform>();
  brt->anchorMin = {0, 0};
  brt->anchorMax = {1, 0};
  brt->pivot = {0.5f, 0};
  brt->sizeDelta = {-40, 30};
  bar->AddComponent<Image>();
  u.world.RunActivation(g);
  u.world.RunActivation(bar);
  struct Case {
    Vec2 screen;
    Vec2 canvas;
  };
  const Case screens[] = {
      {{480, 800}, {480, 800}}, {{1080, 1800}, {480, 800}}, {{1080, 2400}, {480, 1066.667f}}};
  for (const Case& c : screens) {
    Input::Of(u.world).screenSize = c.screen;
    UiSystem& ui = UiSystem::Of(u.world);
    ui.Layout();
    EXPECT_NEAR(ui.canvasSize().y, c.canvas.y, 0.01f);
    Vec4 b = ui.NodeOf(g)->Bounds();
    EXPECT_NEAR(b.x, c.canvas.x - 90, 0.01f);
    EXPECT_NEAR(b.z, c.canvas.x - 10, 0.01f);
    EXPECT_NEAR(b.w, c.canvas.y - 10, 0.01f);
    EXPECT_NEAR(b.y, c.canvas.y - 50, 0.01f);
    Vec4 bb = ui.NodeOf(bar)->Bounds();
    EXPECT_NEAR(bb.x, 20, 0.01f);
    EXPECT_NEAR(bb.z, c.canvas.x - 20, 0.01f);
    EXPECT_NEAR(bb.w - bb.y, 30, 0.01f);
    // The corner button takes a press at its place on the real screen.
    float s = ui.canvasScale();
    Vec2 screenPoint{(c.canvas.x - 50) * s, 30 * s};
    EXPECT_EQ(ui.Raycast(ui.ScreenToCanvas(screenPoint)), g);
    UiDrawList list;
    ui.BuildDrawList(list);
    EXPECT_EQ(list.referenceSize.y, ui.canvasSize().y);
    ASSERT_EQ(list.vertices.size(), 12u);
    // Drawn with the origin at the top left: the corner button's first vertex.
    EXPECT_NEAR(list.vertices[0].position.x, c.canvas.x - 90, 0.01f);
    EXPECT_NEAR(list.vertices[0].position.y, 10, 0.01f);
  }
  // Scaled about the pivot: a panel at half size keeps its centre.
  Input::Of(u.world).screenSize = {480, 800};
  GameObject* p = u.Box("Panel", nullptr, {240, 400}, {200, 100});
  p->transform().setLocalScale({0.5f, 0.5f, 1});
  UiSystem::Of(u.world).Layout();
  Vec4 pb = UiSystem::Of(u.world).NodeOf(p)->Bounds();
  EXPECT_NEAR(pb.x, 190, 0.01f);
  EXPECT_NEAR(pb.z, 290, 0.01f);
}

TEST(UiLayout, ACanvasOfAnotherReferenceSizeDrawsAndTakesPressesAtItsOwnScale) {
  UiWorld u;
  // A second canvas laid out at twice the reference size, drawn over the first.
  GameObject* hud = u.world.CreateObject("Hud");
  auto* hc = hud->AddComponent<Canvas>();
  hc->referenceResolution = {960, 1600};
  hc->sortingOrder = 1;
  u.world.RunActivation(hud);
  // Its top-right corner button, 200 x 100 of its units, 20 in from both edges.
  GameObject* g = u.world.CreateObject("Corner", hud);
  auto* rt = g->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = rt->pivot = {1, 1};
  rt->sizeDelta = {200, 100};
  g->transform().setLocalPosition({-20, -20, 0});
  g->AddComponent<Image>();
  u.world.RunActivation(g);
  for (Vec2 screen : {Vec2{480, 800}, Vec2{1080, 2400}}) {
    Input::Of(u.world).screenSize = screen;
    UiSystem& ui = UiSystem::Of(u.world);
    ui.Layout();
    Vec2 size = ui.canvasSize();  // the first canvas's units
    Vec4 b = ui.NodeOf(g)->Bounds();
    EXPECT_NEAR(b.z, size.x - 10, 0.01f);
    EXPECT_NEAR(b.x, size.x - 110, 0.01f);
    EXPECT_NEAR(b.w, size.y - 10, 0.01f);
    EXPECT_NEAR(b.y, size.y - 60, 0.01f);
    float s = ui.canvasScale();
    EXPECT_EQ(ui.Raycast(ui.ScreenToCanvas({(size.x - 60) * s, 35 * s})), g);
  }
}

TEST(UiDrawList, BatchesQuadsBySharedTextureAndClip) {
  UiWorld u;
  Picture px;
  px.width = px.height = 2;
  px.rgba.assign(16, 255);
  Sprite* icon = static_cast<Sprite*>(u.world.assets().Add(Sprite::FromImage("Icon", px)));
  // Three solid boxes, two icons, a text, one box inside a clipping mask.
  for (int i = 0; i < 3; ++i) u.Box("Solid", nullptr, {50.0f + i * 10, 50}, {10, 10});
  for (int i = 0; i < 2; ++i)
    u.Box("Icon", nullptr, {100.0f + i * 10, 50}, {10, 10})->GetComponent<Image>()->sprite = icon;
  GameObject* label = u.Box("Label", nullptr, {240, 200}, {300, 50}, false);
  label->AddComponent<Text>()->text = "SCORE";
  GameObject* mask = u.Box("Mask", nullptr, {240, 600}, {100, 100}, false);
  mask->AddComponent<RectMask>();
  u.Box("Inside", mask, {0, 0}, {300, 20});
  u.Box("Outside", mask, {0, 200}, {20, 20});  // wholly outside the mask: not sent
  // A faded-out overlay over the whole canvas changes no pixel: not sent either.
  u.Box("Faded", nullptr, {240, 400}, {480, 800})->GetComponent<Image>()->color.w = 0.0f;
  UiDrawList list;
  BuildUiDrawList(u.world, list);
  ASSERT_EQ(list.batches.size(), 4u);
  EXPECT_EQ(list.batches[0].texture.image, nullptr);
  EXPECT_EQ(list.batches[0].vertexCount, 18u);
  EXPECT_EQ(list.batches[1].texture.image, icon->image.get());
  EXPECT_EQ(list.batches[1].vertexCount, 12u);
  EXPECT_EQ(list.batches[2].vertexCount, 5u * 6u);  // the five letters share one atlas page
  ASSERT_NE(list.batches[2].texture.image, nullptr);
  EXPECT_GT(list.batches[2].texture.version, 0u);
  EXPECT_EQ(list.batches[3].vertexCount, 6u);
  EXPECT_EQ(list.batches[3].clip, Vec4(190, 150, 100, 100));
  uint32_t total = 0;
  for (auto& b : list.batches) {
    EXPECT_EQ(b.firstVertex, total);
    total += b.vertexCount;
  }
  EXPECT_EQ(total, list.vertices.size());
  // A world without canvases draws nothing.
  World empty;
  BuildUiDrawList(empty, list);
  EXPECT_TRUE(list.vertices.empty());
}

TEST(ScrollView, DragsWithInertiaAndSpringsBackAtTheEnds) {
  UiWorld u;
  GameObject* view = u.Box("Scroll", nullptr, {240, 400}, {300, 400});
  view->AddComponent<RectMask>();
  auto* sr = view->AddComponent<ScrollRect>();
  GameObject* content = u.world.CreateObject("Content", view);
  auto* crt = content->AddComponent<RectTransform>();
  crt->anchorMin = {0, 1};
  crt->anchorMax = {1, 1};
  crt->pivot = {0.5f, 1};
  crt->sizeDelta = {0, 0};
  auto* layout = content->AddComponent<VerticalLayoutGroup>();
  layout->spacing = 10;
  sr->content = content;
  GameObject* probeObj = u.world.CreateObject("Probe");
  auto* probe = probeObj->AddComponent<UiProbe>();
  // Fifty leaderboard rows of 70 units with an avatar and a name.
  for (int i = 0; i < 50; ++i) {
    GameObject* row = u.world.CreateObject("Row", content);
    row->AddComponent<RectTransform>()->sizeDelta = {0, 70};
    row->AddComponent<Image>();
    AddButton(row, probe);
    GameObject* avatar = u.world.CreateObject("Avatar", row);
    auto* art = avatar->AddComponent<RectTransform>();
    art->anchorMin = art->anchorMax = {0, 0.5f};
    art->sizeDelta = {60, 60};
    avatar->transform().setLocalPosition({40, 0, 0});
    avatar->AddComponent<Image>();
    GameObject* name = u.world.CreateObject("Name", row);
    name->AddComponent<Text>()->text = "Player " + std::to_string(i);
    u.world.RunActivation(row);
  }
  u.world.RunActivation(content);
  u.Frame();
  UiSystem& ui = UiSystem::Of(u.world);
  EXPECT_NEAR(ui.NodeOf(content)->Bounds().w - ui.NodeOf(content)->Bounds().y, 50 * 70 + 49 * 10,
              0.1);
  // Row 0 spans the view's top: the view's top edge is at y 600.
  EXPECT_NEAR(ui.NodeOf(content->children()[0])->Bounds().w, 600, 0.1);

  // A slow drag upwards by 300 units moves the content with the finger and clicks nothing.
  u.Push(PointerPhase::Down, {240, 300});
  u.Frame();
  for (int k = 1; k <= 10; ++k) {
    u.Push(PointerPhase::Move, {240, 300.0f + 30 * k});
    u.Frame();
  }
  EXPECT_NEAR(content->transform().localPosition().y, 300, 0.5);
  EXPECT_TRUE(sr->dragging());
  u.Push(PointerPhase::Up, {240, 600});
  u.Frame();
  EXPECT_EQ(probe->clicks, 0);
  // Let go while moving: it glides on, slowing, and stops.
  float atRelease = content->transform().localPosition().y;
  EXPECT_GT(sr->velocity.y, 500);
  for (int k = 0; k < 30; ++k) u.Frame();
  float afterHalfSecond = content->transform().localPosition().y;
  EXPECT_GT(afterHalfSecond, atRelease + 100);
  for (int k = 0; k < 600; ++k) u.Frame();
  EXPECT_EQ(sr->velocity, Vec2(0.0f));
  float rest = content->transform().localPosition().y;
  EXPECT_GT(rest, afterHalfSecond);

  // Dragged down past the top: it follows less than the finger, then springs back to 0.
  content->transform().setLocalPosition({0, 0, 0});
  sr->velocity = Vec2(0.0f);
  u.Frame();
  u.Push(PointerPhase::Down, {240, 500});
  u.Frame();
  for (int k = 1; k <= 10; ++k) {
    u.Push(PointerPhase::Move, {240, 500.0f - 20 * k});
    u.Frame();
  }
  float pulled = content->transform().localPosition().y;
  EXPECT_LT(pulled, -20);
  EXPECT_GT(pulled, -200);  // rubber band: less than the finger's 200
  u.Push(PointerPhase::Up, {240, 300});
  u.Frame();
  for (int k = 0; k < 120; ++k) u.Frame();
  EXPECT_NEAR(content->transform().localPosition().y, 0, 0.5);

  // Rows scrolled out of the view are not drawn; a tap on a visible row clicks it.
  UiDrawList list;
  ui.BuildDrawList(list);
  size_t quads = list.vertices.size() / 6;
  EXPECT_LT(quads, 50u);  // far fewer than 50 rows x (row + avatar + name letters)
  u.Tap({240, 560});
  EXPECT_EQ(probe->clicks, 1);
}

TEST(TextInput, FocusTypingBackspaceAndLimit) {
  UiWorld u;
  GameObject* probeObj = u.world.CreateObject("Probe");
  auto* probe = probeObj->AddComponent<UiProbe>();
  GameObject* box = u.Box("NameInput", nullptr, {240, 400}, {300, 50});
  GameObject* label = u.world.CreateObject("Text", box);
  auto* text = label->AddComponent<Text>();
  GameObject* hint = u.world.CreateObject("Placeholder", box);
  hint->AddComponent<Text>()->text = "Your name";
  auto* field = box->AddComponent<InputField>();
  field->textComponent = text;
  field->placeholder = hint;
  field->characterLimit = 8;
  field->target = probeObj;
  field->onValueChanged = "UiProbe.Changed";
  field->onEndEdit = "UiProbe.Ended";
  u.world.RunActivation(box);
  Input& in = Input::Of(u.world);
  // Typing before the field has the focus goes nowhere.
  in.PushText("x");
  u.Frame();
  EXPECT_EQ(field->text, "");
  EXPECT_TRUE(hint->activeSelf());
  u.Tap({240, 400});
  EXPECT_TRUE(field->isFocused());
  EXPECT_TRUE(in.textInputWanted);
  u.Frame();
  EXPECT_FALSE(hint->activeSelf());
  // Letters, a tab and a newline (dropped), then more than the limit allows.
  in.PushText("Lê\tV\n");
  u.Frame();
  EXPECT_EQ(field->text, "LêV");
  in.PushText("<color=red>");
  u.Frame();
  EXPECT_EQ(field->text, "LêV<colo");  // 8 characters, counted as characters
  EXPECT_FALSE(text->richText);
  in.PushKey(Key::Backspace);
  in.PushKey(Key::Backspace);
  u.Frame();
  EXPECT_EQ(field->text, "LêV<co");
  for (int i = 0; i < 5; ++i) in.PushKey(Key::Backspace);
  u.Frame();
  EXPECT_EQ(field->text, "L");
  EXPECT_GE(probe->changes, 4);
  EXPECT_EQ(probe->ends, 0);
  // A tap elsewhere ends the edit.
  u.Tap({240, 100});
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(in.textInputWanted);
  EXPECT_EQ(probe->ends, 1);
  in.PushText("zz");
  u.Frame();
  EXPECT_EQ(field->text, "L");
  // Enter ends it too.
  u.Tap({240, 400});
  in.PushText("i");
  in.PushKey(Key::Enter);
  u.Frame();
  EXPECT_EQ(field->text, "Li");
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(probe->ends, 2);
  u.Frame();
  EXPECT_EQ(text->text, "Li");
}

TEST(SliderAndToggle, FollowThePointerAndReportChanges) {
  UiWorld u;
  GameObject* probeObj = u.world.CreateObject("Probe");
  auto* probe = probeObj->AddComponent<UiProbe>();
  GameObject* s = u.Box("Sensitivity", nullptr, {240, 400}, {200, 20});
  GameObject* fill = u.Box("Fill", s, {0, 0}, {0, 0});
  auto* frt = fill->GetComponent<RectTransform>();
  frt->anchorMin = {0, 0};
  frt->anchorMax = {1, 1};
  frt->pivot = {0.5f, 0.5f};
  fill->transform().setLocalPosition({0, 0, 0});
  auto* slider = s->AddComponent<Slider>();
  slider->fillRect = fill;
  slider->target = probeObj;
  slider->onValueChanged = "UiProbe.Changed";
  u.world.RunActivation(s);
  u.Push(PointerPhase::Down, {190, 400});  // a quarter along
  u.Frame();
  EXPECT_NEAR(slider->value, 0.25f, 0.01f);
  u.Push(PointerPhase::Move, {290, 400});
  u.Push(PointerPhase::Move, {400, 400});  // past the end: held at 1
  u.Push(PointerPhase::Up, {400, 400});
  u.Frame();
  EXPECT_FLOAT_EQ(slider->value, 1.0f);
  EXPECT_EQ(probe->changes, 3);
  UiSystem::Of(u.world).Layout();
  Vec4 fb = UiSystem::Of(u.world).NodeOf(fill)->Bounds();
  EXPECT_NEAR(fb.z - fb.x, 200, 0.01f);
  slider->SetValueWithoutNotify(0.375f);
  UiSystem::Of(u.world).Layout();
  fb = UiSystem::Of(u.world).NodeOf(fill)->Bounds();
  EXPECT_NEAR(fb.z - fb.x, 75, 0.01f);
  EXPECT_EQ(probe->changes, 3);
  slider->wholeNumbers = true;
  slider->maxValue = 100;
  slider->SetValue(37.6f);
  EXPECT_EQ(slider->value, 38.0f);

  GameObject* t = u.Box("Curved", nullptr, {240, 200}, {40, 40});
  GameObject* check = u.Box("Check", t, {0, 0}, {30, 30});
  auto* toggle = t->AddComponent<Toggle>();
  toggle->graphic = check;
  toggle->target = probeObj;
  toggle->onValueChanged = "UiProbe.Changed";
  u.world.RunActivation(t);
  u.Tap({240, 200});
  EXPECT_FALSE(toggle->isOn);
  u.Frame();
  EXPECT_FALSE(check->activeSelf());
  u.Tap({240, 200});
  EXPECT_TRUE(toggle->isOn);
  u.Frame();
  EXPECT_TRUE(check->activeSelf());
  EXPECT_EQ(probe->changes, 6);
}

}  // namespace
}  // namespace tz
