/*
 * Runs the canvases each frame: FrameStart sends pointer events to widgets and typed text to the
 * focused field, and BuildDrawList turns the graphics into batches of quads. Both rest on Layout,
 * which flattens the object trees into nodes_ with parents ahead of their children. Walking that
 * list forward draws from back to front, and walking it backward finds the topmost hit. Pointer
 * gestures that start on no UI object are passed on to the game.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/text/GlyphAtlas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Widgets.h"

namespace tz {

// The argument is applied first and this transform second: if this one doubles and l moves by (3,
// 0), the result doubles and moves by (6, 0).
UiAffine UiAffine::Then(const UiAffine& l) const {
  UiAffine r;
  r.col0 = col0 * l.col0.x + col1 * l.col0.y;
  r.col1 = col0 * l.col1.x + col1 * l.col1.y;
  r.col2 = Apply(l.col2);
  return r;
}

bool UiAffine::Invert(UiAffine& out) const {
  float det = col0.x * col1.y - col1.x * col0.y;
  // A zero scale on either axis cannot be undone. The output is then left as it was, so callers
  // must check the result.
  if (std::fabs(det) < 1e-12f) return false;
  float inv = 1.0f / det;
  out.col0 = Vec2(col1.y, -col0.y) * inv;
  out.col1 = Vec2(-col1.x, col0.x) * inv;
  // The move is taken back through the inverse axes: a scale of 2 with a move of 6 inverts to a
  // scale of 0.5 with a move of -3.
  out.col2 = -(out.col0 * col2.x + out.col1 * col2.y);
  return true;
}

Vec4 UiNode::Bounds() const {
  // A turned rectangle can have its extremes at any corner, so all four are mapped. The result is
  // left, bottom, right, top.
  Vec2 c[4] = {toCanvas.Apply(rectMin), toCanvas.Apply({rectMax.x, rectMin.y}),
               toCanvas.Apply(rectMax), toCanvas.Apply({rectMin.x, rectMax.y})};
  Vec2 lo = c[0], hi = c[0];
  for (auto& p : c) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo.x, lo.y, hi.x, hi.y};
}

namespace {

Vec4 Intersect(Vec4 a, Vec4 b) {
  Vec4 r{std::max(a.x, b.x), std::max(a.y, b.y), std::min(a.z, b.z), std::min(a.w, b.w)};
  // Boxes that do not meet give an empty box, not an inverted one: 0 to 10 with 20 to 30 becomes
  // 20 to 20.
  if (r.z < r.x) r.z = r.x;
  if (r.w < r.y) r.w = r.y;
  return r;
}

bool Inside(Vec4 box, Vec2 p) {
  return p.x >= box.x && p.x <= box.z && p.y >= box.y && p.y <= box.w;
}

bool Live(const std::weak_ptr<void>& life, Component* c) { return c && !life.expired(); }

}  // namespace

UiSystem& UiSystem::Of(World& world) {
  if (UiSystem* s = world.GetSystem<UiSystem>()) return *s;
  Input::Of(world);  // routing reads input, so input's system exists first
  return *world.AddSystem(std::make_unique<UiSystem>(world));
}

void UiSystem::AddCanvas(Canvas* c) {
  if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}

void UiSystem::RemoveCanvas(Canvas* c) {
  canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), c), canvases_.end());
}

void UiSystem::AddStateWidget(Component* c) {
  // A repeated registration is ignored, so one removal is enough.
  if (std::find(stateWidgets_.begin(), stateWidgets_.end(), c) == stateWidgets_.end())
    stateWidgets_.push_back(c);
}

void UiSystem::RemoveStateWidget(Component* c) {
  stateWidgets_.erase(std::remove(stateWidgets_.begin(), stateWidgets_.end(), c),
                      stateWidgets_.end());
}

Vec2 UiSystem::ScreenToCanvas(Vec2 screen) const {
  // Screen y runs down and canvas y up: at scale 2 on a 960 x 1600 screen, (100, 200) becomes (50,
  // 700).
  Vec2 p = screen / canvasScale_;
  return {p.x, canvasSize_.y - p.y};
}

const UiNode* UiSystem::NodeOf(const GameObject* g) {
  Fresh();
  // Sorted at the first lookup after a layout, so a layout nobody searches does not pay for it.
  if (!indexSorted_) {
    std::sort(index_.begin(), index_.end());
    indexSorted_ = true;
  }
  // The search lands just past the last entry for g. An object can have several, since a canvas
  // nested in another is laid out as a root and as a child, and the later node is returned. The
  // pointer holds only until the next layout.
  auto it = std::upper_bound(index_.begin(), index_.end(),
                             std::pair<const GameObject*, size_t>(g, SIZE_MAX));
  if (it == index_.begin() || (it - 1)->first != g) return nullptr;
  return &nodes_[(it - 1)->second];
}

// ---- layout ---------------------------------------------------------------------------

void UiSystem::Layout() {
  stale_ = false;
  nodes_.clear();
  index_.clear();
  indexSorted_ = false;
  ordered_.clear();
  for (Canvas* c : canvases_)
    if (c->isActiveAndEnabled() && c->gameObject()->activeInHierarchy()) ordered_.push_back(c);
  // By sorting order, then in the order the canvases came (a plain insertion sort: few).
  for (size_t i = 1; i < ordered_.size(); ++i)
    for (size_t j = i; j > 0 && ordered_[j - 1]->sortingOrder > ordered_[j]->sortingOrder; --j)
      std::swap(ordered_[j - 1], ordered_[j]);
  Vec2 screen = Input::Of(world_).screenSize;
  if (!ordered_.empty()) {
    // The lowest canvas in sorting order sets the shared units. With no active canvas the previous
    // scale and size stay.
    canvasScale_ = ordered_.front()->ScaleFor(screen);
    canvasSize_ = screen / canvasScale_;
  }
  // Every canvas keeps its own reference resolution: its units are mapped onto the units of
  // the first canvas (the draw list's and the pointers'), so a 960 x 1600 canvas over a
  // 480 x 800 one draws its 200-unit panel 100 units wide.
  canvasPixels_.assign(ordered_.size(), canvasScale_);
  for (size_t i = 0; i < ordered_.size(); ++i) {
    UiNode root;
    root.object = ordered_[i]->gameObject();
    root.canvas = static_cast<int>(i);
    float pixels = ordered_[i]->ScaleFor(screen);
    canvasPixels_[i] = pixels;
    float ratio = pixels / canvasScale_;
    root.toCanvas.col0 = {ratio, 0.0f};
    root.toCanvas.col1 = {0.0f, ratio};
    root.rectMin = Vec2(0.0f);
    root.rectMax = screen / pixels;
    root.clip = {0, 0, canvasSize_.x, canvasSize_.y};
    // The canvas object itself does not pass through Visit, so its group is read here to fade or
    // block the whole canvas.
    if (auto* cg = kinds_.First<CanvasGroup>(*root.object, UiComponentKinds::kCanvasGroup);
        cg && cg->enabled()) {
      root.alpha = cg->alpha;
      root.blocksRaycasts = cg->blocksRaycasts;
      root.interactable = cg->interactable;
    }
    index_.emplace_back(root.object, nodes_.size());
    nodes_.push_back(root);
    for (GameObject* ch : root.object->children()) Visit(ch, root, static_cast<int>(i));
  }
}

void UiSystem::Visit(GameObject* g, const UiNode& parent, int canvas) {
  if (!g->activeSelf() || g->destroyed()) return;
  // Hooks run before any rectangle of this object is computed, so the anchors they set count in
  // this same layout.
  for (auto& c : g->components())
    if (!c->destroyed() && c->enabled() && (kinds_.Of(*c) & UiComponentKinds::kHandler))
      if (auto* h = CastComponent<UiHandler>(c.get())) h->UiLayout();
  // The first component of each role, in one pass (arranging the children adds components to
  // them, never to this object).
  LayoutGroup* lg = nullptr;
  RectTransform* rt = nullptr;
  CanvasGroup* cg = nullptr;
  RectMask* mask = nullptr;
  uint8_t seen = 0;
  for (auto& c : g->components()) {
    if (c->destroyed()) continue;
    // Roles already filled are masked out, so the first component of a role wins even when it is
    // disabled: an enabled mask behind a disabled one is not used.
    uint8_t k = kinds_.Of(*c) & ~seen;
    if (!k) continue;
    seen |= k;
    if (k & UiComponentKinds::kLayoutGroup) lg = CastComponent<LayoutGroup>(c.get());
    if (k & UiComponentKinds::kRectTransform) rt = CastComponent<RectTransform>(c.get());
    if (k & UiComponentKinds::kCanvasGroup) cg = CastComponent<CanvasGroup>(c.get());
    if (k & UiComponentKinds::kRectMask) mask = CastComponent<RectMask>(c.get());
  }
  // Runs before the children are visited, so what it sets on them counts in this same layout.
  if (lg && lg->enabled()) lg->Arrange();

  UiNode n;
  n.object = g;
  n.canvas = canvas;
  Transform& t = g->transform();
  Vec3 lp = t.localPosition();
  n.positionAtLayout = {lp.x, lp.y};
  Vec2 pos{lp.x, lp.y};
  if (rt) {
    Vec2 psize = parent.rectMax - parent.rectMin;
    // On one axis, a parent from -100 to 100 with anchors 0 and 1, a sizeDelta of -20 and a pivot
    // of 0.5 gives a size of 180 around position 0, so the rect runs from -90 to 90.
    Vec2 aMin = parent.rectMin + rt->anchorMin * psize;
    Vec2 aMax = parent.rectMin + rt->anchorMax * psize;
    // A negative sizeDelta larger than the span between the anchors gives size 0, not an inverted
    // rect.
    Vec2 size = glm::max(aMax - aMin + rt->sizeDelta, Vec2(0.0f));
    pos += aMin + (aMax - aMin) * rt->pivot;
    n.rectMin = -rt->pivot * size;
    n.rectMax = (Vec2(1.0f) - rt->pivot) * size;
  } else {
    // An object without a rect passes its parent's on, so children below it still have something
    // to anchor to.
    n.rectMin = parent.rectMin;
    n.rectMax = parent.rectMax;
  }
  Vec3 sc = t.localScale();
  // Most UI objects are not turned: no angle to find (what the angles give for none, exactly).
  Quat q = t.localRotation();
  float cs = 1.0f, sn = 0.0f;
  if (q.w != 1.0f || q.x != 0.0f || q.y != 0.0f || q.z != 0.0f) {
    float angle = glm::radians(t.localEulerAngles().z);
    cs = std::cos(angle);
    sn = std::sin(angle);
  }
  UiAffine local;
  local.col0 = Vec2(cs, sn) * sc.x;
  local.col1 = Vec2(-sn, cs) * sc.y;
  local.col2 = pos;
  n.toCanvas = parent.toCanvas.Then(local);
  n.alpha = parent.alpha;
  n.blocksRaycasts = parent.blocksRaycasts;
  n.interactable = parent.interactable;
  if (cg && cg->enabled()) {
    n.alpha *= std::clamp(cg->alpha, 0.0f, 1.0f);
    n.blocksRaycasts = n.blocksRaycasts && cg->blocksRaycasts;
    n.interactable = n.interactable && cg->interactable;
  }
  n.clip = parent.clip;
  // Bounds reads toCanvas, so this has to come after it. A turned mask clips to the upright box
  // around it.
  if (mask && mask->enabled()) n.clip = Intersect(n.clip, n.Bounds());
  size_t idx = nodes_.size();
  index_.emplace_back(g, idx);
  nodes_.push_back(n);
  for (GameObject* ch : g->children()) {
    UiNode copy = nodes_[idx];  // the vector may grow while children are visited
    Visit(ch, copy, canvas);
  }
}

// ---- pointers -------------------------------------------------------------------------

GameObject* UiSystem::Raycast(Vec2 p) {
  Fresh();
  for (size_t i = nodes_.size(); i-- > 0;) {
    const UiNode& n = nodes_[i];
    // The clip test keeps rows scrolled out of a mask from being hit. Alpha plays no part: a
    // faded-out panel still takes the pointer unless its group clears blocksRaycasts.
    if (!n.blocksRaycasts || !Inside(n.clip, p)) continue;
    bool target = false;
    for (auto& c : n.object->components())
      if (kinds_.Of(*c) & UiComponentKinds::kGraphic)
        if (auto* gr = dynamic_cast<Graphic*>(c.get()))
          if (gr->raycastTarget && gr->isActiveAndEnabled()) target = true;
    if (!target) continue;
    UiAffine inv;
    if (!n.toCanvas.Invert(inv)) continue;
    // Tested in local space, so a turned widget is hit by its real rectangle and not by the box
    // around it.
    Vec2 l = inv.Apply(p);
    if (l.x >= n.rectMin.x && l.x <= n.rectMax.x && l.y >= n.rectMin.y && l.y <= n.rectMax.y)
      return n.object;
  }
  return nullptr;
}

Component* UiSystem::HandlerFor(GameObject* hit, bool drag) {
  for (GameObject* g = hit; g; g = g->parent())
    for (auto& c : g->components()) {
      if (c->destroyed() || !c->enabled()) continue;
      if (auto* h = dynamic_cast<UiHandler*>(c.get());
          h && (drag ? h->TakesDrag() : h->TakesPress()))
        return c.get();
    }
  return nullptr;
}

InputField* UiSystem::focused() const {
  return Live(focusLife_, focus_) ? static_cast<InputField*>(focus_) : nullptr;
}

void UiSystem::SetFocus(InputField* field) {
  InputField* old = focused();
  if (old == field) return;
  // The new focus is in place before OnDeselect runs, so a field that asks for the focus there
  // sees the new one.
  focus_ = field;
  focusLife_ = field ? field->lifeToken() : std::weak_ptr<void>();
  if (old) old->OnDeselect();
}

void UiSystem::Route(Input& input) {
  std::vector<PointerEvent> game;
  auto handler = [](Component* c) { return dynamic_cast<UiHandler*>(c); };
  auto interactable = [&](Component* c) {
    const UiNode* n = NodeOf(c->gameObject());
    // An object that has no node counts as interactable.
    return !n || n->interactable;
  };
  for (const PointerEvent& e : input.allPointerEvents()) {
    Vec2 cp = ScreenToCanvas(e.position);
    auto it = pointers_.find(e.pointerId);
    if (e.phase == PointerPhase::Down) {
      if (it != pointers_.end()) {  // a gesture whose end was lost: close it quietly
        Pointer& old = it->second;
        if (old.state.dragging && Live(old.dragLife, old.drag))
          handler(old.drag)->OnEndDrag(old.state);
        if (Live(old.pressLife, old.press)) handler(old.press)->OnPointerUp(old.state);
        pointers_.erase(it);
      }
      GameObject* hit = Raycast(cp);
      Component* press = hit ? HandlerFor(hit, false) : nullptr;
      // A handler that is not interactable is dropped without trying the next one up, so a press
      // on a disabled button does not reach what lies behind it.
      if (press && !interactable(press)) press = nullptr;
      // A press that is not on the focused field takes its focus away, even when it hits no UI at
      // all.
      if (focused() && press != focused()) SetFocus(nullptr);
      // No entry is stored for this pointer, which marks the gesture as the game's: sliding onto a
      // button later does not hand it to the UI.
      if (!hit) {
        game.push_back(e);
        continue;
      }
      // Stored even when no handler was found, so a plain panel keeps the whole gesture from the
      // game.
      Pointer p;
      p.state = {e.pointerId, cp, cp, false};
      p.press = press;
      if (press) p.pressLife = press->lifeToken();
      p.drag = HandlerFor(hit, true);
      if (p.drag && !interactable(p.drag)) p.drag = nullptr;
      if (p.drag) p.dragLife = p.drag->lifeToken();
      if (press) handler(press)->OnPointerDown(p.state);
      pointers_[e.pointerId] = p;
      continue;
    }
    if (it == pointers_.end()) {  // a gesture the game owns
      game.push_back(e);
      continue;
    }
    Pointer& p = it->second;
    p.state.position = cp;
    // Measured from the press point, so slow small moves add up. Once set, dragging lasts until
    // the release, even if the finger comes back.
    if (!p.state.dragging && glm::length(cp - p.state.pressPosition) >= dragThreshold) {
      // The finger moved on: a drag or a swipe, not a tap. A press that does not take the
      // drag itself ends here without a click, whether or not something under it scrolls: a
      // swipe that starts on a dialog's button must not press it when it lifts over it.
      p.state.dragging = true;
      bool dragTaken = Live(p.dragLife, p.drag);
      // A component that takes both, such as a slider, keeps its press during the drag. A button
      // in a list loses it, because the drag belongs to the list.
      if (Live(p.pressLife, p.press) && (!dragTaken || p.press != p.drag)) {
        handler(p.press)->OnPointerUp(p.state);
        p.press = nullptr;
      }
      if (dragTaken) handler(p.drag)->OnBeginDrag(p.state);
    }
    // Also runs for the event that began the drag, so OnBeginDrag is followed at once by OnDrag at
    // the same position.
    if (p.state.dragging && Live(p.dragLife, p.drag)) handler(p.drag)->OnDrag(p.state);
    if (e.phase == PointerPhase::Up) {
      if (p.state.dragging && Live(p.dragLife, p.drag)) handler(p.drag)->OnEndDrag(p.state);
      // Tested anew because the drag calls above may have destroyed the pressed component.
      if (Live(p.pressLife, p.press)) {
        handler(p.press)->OnPointerUp(p.state);
        // A click needs the release to be over the pressed object or one of its descendants, such
        // as a button's label.
        GameObject* over = Raycast(cp);
        bool inside = false;
        for (GameObject* g = over; g; g = g->parent())
          if (g == p.press->gameObject()) inside = true;
        if (inside && !p.state.dragging) handler(p.press)->OnPointerClick(p.state);
      }
      pointers_.erase(e.pointerId);
    }
  }
  input.SetGamePointerEvents(std::move(game));
}

void UiSystem::Type(Input& input) {
  InputField* f = focused();
  input.textInputWanted = f != nullptr;
  if (!f) return;
  // Text goes in before the keys, so a Backspace from the same frame is applied after it.
  if (!input.text().empty()) f->Type(input.text());
  for (Key k : input.keys()) {
    if (k == Key::Backspace) f->Backspace();
    if (k == Key::Enter || k == Key::Back) {
      SetFocus(nullptr);
      // The field has lost the focus, so the remaining keys must not reach it.
      break;
    }
  }
  input.textInputWanted = focused() != nullptr;
}

void UiSystem::FrameStart() {
  Input& input = Input::Of(world_);
  stale_ = true;
  // Routing reads this frame's layout; with no pointer event it waits for a reader.
  if (!input.allPointerEvents().empty()) {
    Layout();
  } else {
    // A hook may show or hide another widget (which joins or leaves the list): a copy.
    stateWidgetsNow_.assign(stateWidgets_.begin(), stateWidgets_.end());
    // Each one is looked up in the live list again, since an earlier hook may have removed it.
    for (Component* c : stateWidgetsNow_)
      if (std::find(stateWidgets_.begin(), stateWidgets_.end(), c) != stateWidgets_.end() &&
          c->isActiveAndEnabled())
        if (auto* h = CastComponent<UiHandler>(c)) h->UiLayout();
  }
  // Needed without events too: it then hands the game an empty list for this frame.
  Route(input);
  Type(input);
}

// ---- drawing --------------------------------------------------------------------------

void UiSystem::BuildDrawList(UiDrawList& out) {
  // A fingerprint of the page count and widths, compared before and after a pass to notice that
  // the atlas grew.
  auto atlasShape = [] {
    uint64_t h = 0;
    for (auto& p : GlyphAtlas::Get().pages()) h = h * 31 + uint64_t(p->image.width);
    return h + GlyphAtlas::Get().pages().size();
  };
  // Laid out again even after routing did so, because widgets may have moved since.
  Layout();
  // Two passes at most, so an atlas that keeps growing cannot hold up the frame.
  for (int pass = 0; pass < 2; ++pass) {
    out.Clear();
    out.referenceSize = canvasSize_;
    uint64_t before = atlasShape();
    UiMesh mesh;
    float H = canvasSize_.y;
    Vec4 full{0, 0, canvasSize_.x, canvasSize_.y};
    for (const UiNode& n : nodes_) {
      if (n.alpha <= 0.0f) continue;
      if (n.clip.z <= n.clip.x || n.clip.w <= n.clip.y) continue;
      // From corners with y up to a top-left origin with a size: on a canvas 800 high, y from 600
      // to 700 becomes a top of 100 and a height of 100.
      Vec4 clipDraw{n.clip.x, H - n.clip.w, n.clip.z - n.clip.x, n.clip.w - n.clip.y};
      bool clipped = n.clip != full;
      Vec3 sc = n.object->transform().lossyScale();
      float pixels = n.canvas < static_cast<int>(canvasPixels_.size()) ? canvasPixels_[n.canvas]
                                                                       : canvasScale_;
      // Text is rasterised at its size on screen: 2 pixels per unit and a world scale of 1.5 give
      // 3. The larger axis decides when the scales differ.
      float raster = pixels * std::max(std::fabs(sc.x), std::fabs(sc.y));
      for (auto& c : n.object->components()) {
        auto* gr = dynamic_cast<Graphic*>(c.get());
        if (!gr || !gr->isActiveAndEnabled()) continue;
        mesh.quads.clear();
        gr->Populate(mesh, n.rectMin, n.rectMax, raster > 0 ? raster : 1.0f);
        // Each effect works on the quads the one before it left, so the order of the components
        // matters.
        for (auto& e : n.object->components())
          if (e->isActiveAndEnabled())
            if (auto* fx = dynamic_cast<MeshEffect*>(e.get())) fx->ModifyMesh(mesh);
        for (UiQuad& q : mesh.quads) {
          UiVertex v[4];
          Vec2 lo{1e30f}, hi{-1e30f};
          for (int k = 0; k < 4; ++k) {
            Vec2 p = n.toCanvas.Apply(q.v[k].position);
            v[k] = {{p.x, H - p.y}, q.v[k].uv, q.v[k].color};
            v[k].color.w *= n.alpha;
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
          }
          // A quad with no opacity at any corner changes no pixel (a faded-out overlay):
          // blending it would still shade every pixel it covers, so it is not sent.
          if (v[0].color.w <= 0.0f && v[1].color.w <= 0.0f && v[2].color.w <= 0.0f &&
              v[3].color.w <= 0.0f)
            continue;
          // Quads wholly outside a clip box (rows scrolled out of a list) are not sent.
          if (clipped && (hi.x < n.clip.x || lo.x > n.clip.z || hi.y < n.clip.y || lo.y > n.clip.w))
            continue;
          // Only the last batch can take the quad: joining an earlier one would draw it beneath
          // quads that came before it.
          bool same = !out.batches.empty() && out.batches.back().texture.id == q.texture.id &&
                      out.batches.back().texture.image == q.texture.image &&
                      out.batches.back().clip == clipDraw;
          if (!same) {
            UiBatch b;
            b.texture = q.texture;
            b.clip = clipDraw;
            b.firstVertex = static_cast<uint32_t>(out.vertices.size());
            out.batches.push_back(b);
          }
          UiBatch& b = out.batches.back();
          // Glyphs added between two quads raise the page's version, so the batch keeps the newest
          // one.
          b.texture.version = std::max(b.texture.version, q.texture.version);
          for (int k : {0, 1, 2, 0, 2, 3}) out.vertices.push_back(v[k]);
          b.vertexCount += 6;
        }
      }
    }
    // A page that grew during this pass moved every earlier glyph's UVs: draw once more.
    if (atlasShape() == before) break;
  }
  // Versions as they are now (glyphs added later in the pass changed their pages).
  for (UiBatch& b : out.batches)
    for (auto& p : GlyphAtlas::Get().pages())
      if (b.texture.image == &p->image) b.texture.version = p->version;
}

void BuildUiDrawList(World& world, UiDrawList& out) {
  // Looked up without creating it, so drawing a world that has no UI does not give it one.
  if (UiSystem* s = world.GetSystem<UiSystem>()) {
    s->BuildDrawList(out);
    return;
  }
  // Emptied so that quads from an earlier frame are not drawn again.
  out.Clear();
}

void LayOutUi(World& world) {
  if (UiSystem* s = world.GetSystem<UiSystem>()) s->Layout();
}

}  // namespace tz
