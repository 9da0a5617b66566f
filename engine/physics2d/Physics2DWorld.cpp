/*
 * Mirrors the scene's planar bodies and box colliders in a Box2D world, dividing transform units
 * by a scale on the way in and multiplying on the way out. A collider becomes a fixture on its
 * object's enabled rigid body, or on a static body of its own when there is none, and moves
 * between the two as the rigid body comes and goes. FixedStep pushes moved transforms into Box2D,
 * steps, then writes dynamic bodies back, with lastWritten_ telling the game's moves from its own.
 */
#include "engine/physics2d/Physics2DWorld.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/RigidBody2D.h"

namespace tz {

struct Physics2DWorld::Impl {
  b2World world{b2Vec2(0.0f, -10.0f)};  // metres per second squared; bodies scale it
  std::vector<RigidBody2D*> bodies;
  std::vector<BoxCollider2D*> statics;  // colliders with a body of their own
  // Transform units per metre for both conversions, copied from unitsPerMeter whenever a body or
  // collider is added.
  float upm = 100.0f;

  b2Vec2 ToB2(Vec2 v) const { return b2Vec2(v.x / upm, v.y / upm); }
  Vec2 FromB2(b2Vec2 v) const { return Vec2(v.x * upm, v.y * upm); }
};

namespace {

b2Body* AsBody(void* p) { return static_cast<b2Body*>(p); }

Vec2 Planar(const Transform& t) {
  Vec3 p = t.position();
  return {p.x, p.y};
}

// A disabled rigid body counts as none, so AddCollider gives the collider a static body instead.
RigidBody2D* BodyOf(const GameObject* g) {
  auto* rb = g->GetComponent<RigidBody2D>();
  return rb && rb->isActiveAndEnabled() ? rb : nullptr;
}

}  // namespace

Physics2DWorld::Physics2DWorld(World& world) : impl_(std::make_unique<Impl>()) {
  impl_->world.SetAutoClearForces(true);
}
Physics2DWorld::~Physics2DWorld() = default;

Physics2DWorld& Physics2DWorld::Of(World& world) {
  if (auto* p = world.GetSystem<Physics2DWorld>()) return *p;
  return *world.AddSystem(std::make_unique<Physics2DWorld>(world));
}

Vec2 Physics2DWorld::gravity() const { return impl_->FromB2(impl_->world.GetGravity()); }
void Physics2DWorld::setGravity(Vec2 g) { impl_->world.SetGravity(impl_->ToB2(g)); }
size_t Physics2DWorld::bodyCount() const { return impl_->world.GetBodyCount(); }

static b2Fixture* MakeFixture(Physics2DWorld::Impl& m, b2Body* body, BoxCollider2D* c,
                              Vec2 bodyPos) {
  // The box is placed relative to the body; collider and body share an object, so only the
  // offset (scaled like the object) separates them.
  Vec3 s = c->transform().lossyScale();
  // Half extents ignore the sign of the scale, while the centre keeps it so that a mirrored object
  // mirrors its offset. A width of 200 at scale -0.5 gives 50 units, or 0.5 m at 100 units per
  // metre. The floor keeps a zero size from making a degenerate polygon.
  Vec2 half{std::max(1e-3f, c->size.x * std::abs(s.x) * 0.5f),
            std::max(1e-3f, c->size.y * std::abs(s.y) * 0.5f)};
  Vec2 centre{c->offset.x * s.x, c->offset.y * s.y};
  b2PolygonShape shape;
  shape.SetAsBox(half.x / m.upm, half.y / m.upm, m.ToB2(centre), 0.0f);
  b2FixtureDef def;
  def.shape = &shape;
  def.density = 1.0f;
  def.friction = c->friction;
  def.restitution = 0.0f;
  return body->CreateFixture(&def);
}

// Box2D recomputes the mass from the fixtures whenever one is created or destroyed, so this must
// run after each such change to put rb->mass back. The centre of mass goes to the body's origin,
// whatever the collider offsets are.
static void ApplyMass(RigidBody2D* rb, void* body) {
  b2Body* b = AsBody(body);
  if (!b || b->GetType() != b2_dynamicBody) return;
  b2MassData md;
  b->GetMassData(&md);
  md.mass = std::max(1e-4f, rb->mass);
  md.center = b2Vec2(0.0f, 0.0f);
  md.I = rb->freezeRotation ? 0.0f : md.I;
  b->SetMassData(&md);
}

void Physics2DWorld::AddBody(RigidBody2D* rb) {
  Impl& m = *impl_;
  m.upm = unitsPerMeter;
  b2BodyDef def;
  def.type = rb->isKinematic ? b2_kinematicBody : b2_dynamicBody;
  Vec2 p = Planar(rb->transform());
  def.position = m.ToB2(p);
  def.fixedRotation = rb->freezeRotation;
  def.gravityScale = rb->gravityScale;
  def.linearDamping = rb->linearDamping;
  b2Body* b = m.world.CreateBody(&def);
  rb->body_ = b;
  // Recording the start position keeps the first step from taking it for a move by the game.
  rb->lastWritten_ = p;
  // Colliders already on the object join the body (their own static bodies go).
  for (auto& comp : rb->gameObject()->components()) {
    auto* c = dynamic_cast<BoxCollider2D*>(comp.get());
    if (!c || !c->isActiveAndEnabled()) continue;
    // A static body left behind would overlap the new body and push against it.
    RemoveCollider(c);
    c->fixture_ = MakeFixture(m, b, c, p);
  }
  ApplyMass(rb, rb->body_);
  m.bodies.push_back(rb);
}

void Physics2DWorld::RemoveBody(RigidBody2D* rb) {
  Impl& m = *impl_;
  if (!rb->body_) return;
  // DestroyBody frees the fixtures too, so the pointers are dropped first. A stale one would also
  // make AddCollider below return early.
  for (auto& comp : rb->gameObject()->components()) {
    auto* c = dynamic_cast<BoxCollider2D*>(comp.get());
    if (c) c->fixture_ = nullptr;
  }
  m.world.DestroyBody(AsBody(rb->body_));
  rb->body_ = nullptr;
  m.bodies.erase(std::remove(m.bodies.begin(), m.bodies.end(), rb), m.bodies.end());
  // Colliders that stay on become static pieces of their own.
  for (auto& comp : rb->gameObject()->components()) {
    auto* c = dynamic_cast<BoxCollider2D*>(comp.get());
    if (c && c->isActiveAndEnabled() && !c->destroyed()) AddCollider(c);
  }
}

void Physics2DWorld::AddCollider(BoxCollider2D* c) {
  Impl& m = *impl_;
  m.upm = unitsPerMeter;
  if (c->fixture_) return;
  // If the rigid body is enabled but has no body yet, the collider turns static until AddBody
  // takes it over.
  if (RigidBody2D* rb = BodyOf(c->gameObject()); rb && rb->body_) {
    c->fixture_ = MakeFixture(m, AsBody(rb->body_), c, Planar(rb->transform()));
    ApplyMass(rb, rb->body_);
    return;
  }
  b2BodyDef def;
  def.type = b2_staticBody;
  Vec2 p = Planar(c->transform());
  def.position = m.ToB2(p);
  b2Body* b = m.world.CreateBody(&def);
  c->ownBody_ = b;
  c->fixture_ = MakeFixture(m, b, c, p);
  m.statics.push_back(c);
}

void Physics2DWorld::RemoveCollider(BoxCollider2D* c) {
  Impl& m = *impl_;
  if (c->ownBody_) {
    m.world.DestroyBody(AsBody(c->ownBody_));
    c->ownBody_ = nullptr;
    m.statics.erase(std::remove(m.statics.begin(), m.statics.end(), c), m.statics.end());
  } else if (c->fixture_) {
    // Unlike BodyOf this ignores whether the component is enabled, because the fixture exists as
    // long as body_ does.
    if (RigidBody2D* rb = c->gameObject()->GetComponent<RigidBody2D>(); rb && rb->body_) {
      AsBody(rb->body_)->DestroyFixture(static_cast<b2Fixture*>(c->fixture_));
      ApplyMass(rb, rb->body_);
    }
  }
  c->fixture_ = nullptr;
}

void Physics2DWorld::FixedStep(float dt) {
  Impl& m = *impl_;
  // Without rigid bodies nothing can move; static pieces catch up in the first step that has one.
  if (m.bodies.empty()) return;
  // Placements the game changed since the last step are taken over; static pieces follow
  // their objects.
  for (RigidBody2D* rb : m.bodies) {
    Vec2 p = Planar(rb->transform());
    if (p != rb->lastWritten_) {
      b2Body* b = AsBody(rb->body_);
      b->SetTransform(m.ToB2(p), b->GetAngle());
      // A sleeping body would otherwise hang where the game put it.
      b->SetAwake(true);
      rb->lastWritten_ = p;
    }
  }
  for (BoxCollider2D* c : m.statics) {
    b2Body* b = AsBody(c->ownBody_);
    b2Vec2 want = m.ToB2(Planar(c->transform()));
    // Moving only on a difference spares Box2D needless collision updates for pieces that stand
    // still.
    if (want != b->GetPosition()) b->SetTransform(want, 0.0f);
  }
  m.world.Step(dt, 8, 3);
  for (RigidBody2D* rb : m.bodies) {
    b2Body* b = AsBody(rb->body_);
    if (b->GetType() != b2_dynamicBody) continue;
    Vec2 p = m.FromB2(b->GetPosition());
    if (p == rb->lastWritten_) continue;
    Vec3 old = rb->transform().position();
    rb->transform().setPosition({p.x, p.y, old.z});
    // Reads the position back instead of storing p, so rounding inside setPosition cannot look
    // like a move by the game in the next step.
    rb->lastWritten_ = Planar(rb->transform());
  }
}

}  // namespace tz
