// Cost of the user interface per frame: a leaderboard of 100 rows (avatar, rank, name, score)
// in a clipped scroll view over a head-up display of texts and icons, laid out, routed and
// turned into a draw list each frame, while the list is scrolled. Counters: batches and
// quads sent.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/ui/Controls.h"
#include "engine/ui/IconArt.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"

namespace {

using namespace tz;

// Equal anchors pin a rect of exactly `size` to one point of the parent. Where the anchors differ
// on an axis, `size` is added to the parent's extent on that axis, so a negative value leaves a
// margin.
GameObject* Rect(World& w, const char* name, GameObject* parent, Vec2 aMin, Vec2 aMax, Vec2 size,
                 Vec2 at) {
  GameObject* g = w.CreateObject(name, parent);
  auto* rt = g->AddComponent<RectTransform>();
  rt->anchorMin = aMin;
  rt->anchorMax = aMax;
  rt->sizeDelta = size;
  g->transform().setLocalPosition({at.x, at.y, 0});
  return g;
}

void BM_LeaderboardFrame(benchmark::State& state) {
  World w;
  RegisterUiTypes();
  // Sprites and fonts are looked up by name below, so both registrations have to come before the
  // tree is built.
  RegisterIconSprites(w);
  RegisterLanguageFonts(w);
  GameObject* canvas = w.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  Font* fontA = w.assets().Find<Font>("Font.EN.A");
  for (int i = 0; i < 6; ++i) {
    // Texts step down by 32 for a height of 30, from y -20 to -180; the icons step by 44 for a
    // height of 40, from -30 to -250.
    GameObject* t = Rect(w, "Hud", canvas, {0, 1}, {0, 1}, {150, 30}, {90, -20.0f - 32 * i});
    auto* text = t->AddComponent<Text>();
    text->font = fontA;
    text->text = "SCORE " + std::to_string(1234 * i);
    Rect(w, "Icon", canvas, {1, 1}, {1, 1}, {40, 40}, {-30, -30.0f - 44 * i})
        ->AddComponent<Image>()
        ->sprite = w.assets().Find<Sprite>(PowerUpIconNames()[i]);
  }
  // Stretched over the canvas, 40 narrower and 300 shorter than it.
  GameObject* view = Rect(w, "Scroll", canvas, {0, 0}, {1, 1}, {-40, -300}, {0, -100});
  view->AddComponent<Image>()->sprite = w.assets().Find<Sprite>("PanelBackground");
  view->GetComponent<Image>()->imageType = ImageType::Sliced;
  view->AddComponent<RectMask>();
  auto* sr = view->AddComponent<ScrollRect>();
  GameObject* content = Rect(w, "Content", view, {0, 1}, {1, 1}, {0, 0}, {0, 0});
  // With the pivot on the top edge, added height extends the content downwards and the first row
  // stays at the top.
  content->GetComponent<RectTransform>()->pivot = {0.5f, 1};
  content->AddComponent<VerticalLayoutGroup>()->spacing = 6;
  sr->content = content;
  for (int i = 0; i < 100; ++i) {
    GameObject* row = w.CreateObject("Row", content);
    row->AddComponent<RectTransform>()->sizeDelta = {0, 64};
    auto* bg = row->AddComponent<Image>();
    bg->sprite = w.assets().Find<Sprite>("ButtonBlue");
    bg->imageType = ImageType::Sliced;
    // The flags repeat every 11 rows: rows 0, 11 and 22 show the same one.
    Rect(w, "Avatar", row, {0, 0.5f}, {0, 0.5f}, {56, 56}, {36, 0})->AddComponent<Image>()->sprite =
        w.assets().Find<Sprite>(FlagIconNames()[i % 11]);
    auto* name = Rect(w, "Name", row, {0, 0}, {1, 1}, {-160, 0}, {0, 0})->AddComponent<Text>();
    name->font = fontA;
    name->richText = false;
    name->alignment = TextAnchor::MiddleLeft;
    name->text = std::to_string(i + 1) + ". Player number " + std::to_string(i);
    auto* score = Rect(w, "Score", row, {1, 0}, {1, 1}, {90, 0}, {-50, 0})->AddComponent<Text>();
    score->font = fontA;
    score->alignment = TextAnchor::MiddleRight;
    // Scores fall by 731 a row, from 100000 to 27631 in the last, so the rows are already in rank
    // order.
    score->text = std::to_string(100000 - i * 731);
  }
  w.RunActivation(canvas);
  // Declared outside the loop so that one list serves all frames and the counters can read the
  // last one.
  UiDrawList list;
  Input& in = Input::Of(w);
  int frame = 0;
  for (auto _ : state) {
    // A finger drags the list up and down continuously.
    float y = 400 + 150 * std::sin(frame * 0.05f);
    // Frames 0, 120, 240 and so on press; the others move, with y between 250 and 550. The event
    // is queued before the step that handles it.
    in.PushPointer({frame % 120 == 0 ? PointerPhase::Down : PointerPhase::Move, {240, y}, 0});
    w.Step(1.0f / 60.0f);
    BuildUiDrawList(w, list);
    benchmark::DoNotOptimize(list.vertices.data());
    ++frame;
  }
  state.counters["batches"] = static_cast<double>(list.batches.size());
  // Six vertices make a quad (two triangles), so 600 vertices count as 100 quads.
  state.counters["quads"] = static_cast<double>(list.vertices.size() / 6);
}
BENCHMARK(BM_LeaderboardFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
