/*
 * Moves a content object behind a viewport by dragging, gliding and springing back. OnDrag places
 * the content from the press point, while LateUpdate measures the drag's speed and, after release,
 * uses it to glide or return. Offset is the shared test of the limits: it gives the correction
 * that would bring the content back within them. It relies on the boxes of the last layout pass,
 * so nothing is limited until both objects have nodes.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/text/TextShaper.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"

namespace tz {

TZ_REFLECT(ScrollRect) {
  t.Field("content", &ScrollRect::content)
      .Field("viewport", &ScrollRect::viewport)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Field("movementType", &ScrollRect::movementType)
      .Field("elasticity", &ScrollRect::elasticity)
      .Field("inertia", &ScrollRect::inertia)
      .Field("decelerationRate", &ScrollRect::decelerationRate);
}

namespace {

// The pull beyond a limit grows ever more slowly and stays below the view size: 100 units over in
// a view of 400 shows as about 48.
float RubberDelta(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

}  // namespace

Vec2 ScrollRect::ContentPosition() const {
  if (!content) return Vec2(0.0f);
  Vec3 p = content->transform().localPosition();
  return {p.x, p.y};
}

void ScrollRect::SetContentPosition(Vec2 p) {
  if (!content) return;
  Vec2 cur = ContentPosition();
  if (!horizontal) p.x = cur.x;
  if (!vertical) p.y = cur.y;
  float z = content->transform().localPosition().z;
  content->transform().setLocalPosition({p.x, p.y, z});
}

// Returns the move that would undo any gap after shifting the content by delta, or zero if there
// is none. With the view's top at 400 and the content's top at 380, y is 20.
Vec2 ScrollRect::Offset(Vec2 delta) const {
  UiSystem& ui = UiSystem::Of(world());
  const UiNode* view = ui.NodeOf(View());
  const UiNode* cn = content ? ui.NodeOf(content) : nullptr;
  if (!view || !cn) return Vec2(0.0f);
  Vec4 vb = view->Bounds(), cb = cn->Bounds();
  // The content has moved since the layout pass; its box moves with it.
  Vec2 moved = ContentPosition() - cn->positionAtLayout + delta;
  Vec2 cmin = Vec2(cb.x, cb.y) + moved, cmax = Vec2(cb.z, cb.w) + moved;
  Vec2 vmin{vb.x, vb.y}, vmax{vb.z, vb.w};
  Vec2 pivot{0.5f, 1.0f};
  if (auto* rt = content->GetComponent<RectTransform>()) pivot = rt->pivot;
  Vec2 off{0.0f};
  for (int a = 0; a < 2; ++a) {
    if ((a == 0 && !horizontal) || (a == 1 && !vertical)) continue;
    float cs = cmax[a] - cmin[a], vs = vmax[a] - vmin[a];
    if (cs < vs) {  // content shorter than the view: it rests at its pivot's side
      float extra = vs - cs;
      // The short box is stretched to the view's size for the test. With a pivot y of 1 it grows
      // downwards only, so the content rests at the top.
      cmin[a] -= extra * pivot[a];
      cmax[a] += extra * (1 - pivot[a]);
    }
    float maxOff = vmax[a] - cmax[a], minOff = vmin[a] - cmin[a];
    if (minOff < -0.001f)
      off[a] = minOff;
    else if (maxOff > 0.001f)
      off[a] = maxOff;
  }
  return off;
}

void ScrollRect::OnBeginDrag(const UiPointer& p) {
  dragging_ = true;
  velocity = Vec2(0.0f);
  pointerStart_ = p.pressPosition;  // the content keeps up with the finger from the press on
  contentStart_ = ContentPosition();
  prevPosition_ = contentStart_;
}

void ScrollRect::OnDrag(const UiPointer& p) {
  if (!dragging_) return;
  // Measured from the start of the drag and not from the last event, so the rubber band's
  // resistance doesn't build up.
  Vec2 pos = contentStart_ + (p.position - pointerStart_);
  Vec2 off = Offset(pos - ContentPosition());
  // This puts the content exactly at the limit; the elastic case then lets it back out by the
  // damped distance.
  pos += off;
  if (movementType == MovementType::Elastic) {
    const UiNode* view = UiSystem::Of(world()).NodeOf(View());
    Vec4 vb = view ? view->Bounds() : Vec4(0.0f);
    Vec2 vs{vb.z - vb.x, vb.w - vb.y};
    for (int a = 0; a < 2; ++a)
      if (off[a] != 0) pos[a] -= RubberDelta(off[a], vs[a]);
  }
  SetContentPosition(pos);
}

// The velocity is kept, and LateUpdate carries on from it.
void ScrollRect::OnEndDrag(const UiPointer&) { dragging_ = false; }

void ScrollRect::LateUpdate() {
  if (!content) return;
  float dt = world().clock().unscaledDeltaTime();
  // The speed below divides by dt.
  if (dt <= 0) return;
  Vec2 pos = ContentPosition();
  Vec2 off = Offset(Vec2(0.0f));
  if (!dragging_ && (off != Vec2(0.0f) || velocity != Vec2(0.0f))) {
    for (int a = 0; a < 2; ++a) {
      if (movementType == MovementType::Elastic && off[a] != 0) {
        float v = velocity[a];
        pos[a] = SmoothDamp(pos[a], pos[a] + off[a], v, elasticity, dt);
        // Speeds under 1 unit per second are cut to zero, so the motion comes to an end.
        velocity[a] = std::fabs(v) < 1 ? 0 : v;
      } else if (inertia) {
        // The rate is the share of speed left after one second, whatever the frame rate: 0.25 over
        // half a second halves it.
        velocity[a] *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
        if (std::fabs(velocity[a]) < 1) velocity[a] = 0;
        pos[a] += velocity[a] * dt;
      } else {
        velocity[a] = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      // Offset reads the content's current position, so the new one must be set before its
      // correction can be found.
      SetContentPosition(pos);
      pos += Offset(Vec2(0.0f));
    }
    SetContentPosition(pos);
  }
  if (dragging_ && inertia) {
    Vec2 now = (ContentPosition() - prevPosition_) / dt;
    // Blends in a tenth of a second's worth of recent movement, a fifth per frame at a dt of 0.02.
    // Holding the finger still lets the speed fade, so a later release doesn't fling.
    velocity = glm::mix(velocity, now, std::min(1.0f, dt * 10));
  }
  prevPosition_ = ContentPosition();
}

// Gives 0 with the tops aligned and 1 with the bottoms aligned. Content of 1000 in a view of 400
// has a range of 600, so a top 150 above the view's gives 0.25.
float ScrollRect::verticalNormalizedPosition() const {
  UiSystem& ui = UiSystem::Of(world());
  const UiNode* view = ui.NodeOf(View());
  const UiNode* cn = content ? ui.NodeOf(content) : nullptr;
  if (!view || !cn) return 0;
  Vec4 vb = view->Bounds(), cb = cn->Bounds();
  float moved = ContentPosition().y - cn->positionAtLayout.y;
  float range = (cb.w - cb.y) - (vb.w - vb.y);
  if (range <= 0) return 0;
  return std::clamp((vb.w - (cb.w + moved)) / -range, 0.0f, 1.0f);
}

void ScrollRect::SetVerticalNormalizedPosition(float t) {
  UiSystem& ui = UiSystem::Of(world());
  const UiNode* view = ui.NodeOf(View());
  const UiNode* cn = content ? ui.NodeOf(content) : nullptr;
  if (!view || !cn) return;
  Vec4 vb = view->Bounds(), cb = cn->Bounds();
  float range = std::max(0.0f, (cb.w - cb.y) - (vb.w - vb.y));
  float topNow = cb.w + ContentPosition().y - cn->positionAtLayout.y;
  float want = vb.w + std::clamp(t, 0.0f, 1.0f) * range;
  Vec2 p = ContentPosition();
  p.y += want - topNow;
  bool v = vertical;
  // SetContentPosition discards y while vertical is off, so it is switched on for this one call.
  vertical = true;
  SetContentPosition(p);
  vertical = v;
  // Stops a glide in progress from carrying the content away from the position just set.
  velocity = Vec2(0.0f);
}

}  // namespace tz
