// The authored city: every scene code has a template; every segment of every scene can be
// passed by at least one lane path at the starting speed and at the capped speed, found by a
// search over the hero's moves (jump, roll, lane change) against the segment's colliders, with
// the hero's reach taken from its prefab and the scene's gravity; and a long run of the city
// scene lays valid, touching segments and creates nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <unordered_set>

#include "engine/anim/Animation.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/GameTypes.h"
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"
#include "game/track/BarrierController.h"
#include "game/track/CreatePoolTerrains.h"
#include "game/track/ItemInformation.h"
#include "game/track/TerrainController.h"
#include "game/track/TerrainInformation.h"

namespace tz {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// The city scene loaded into its own world; the pool is built and the stream laid.
struct City {
  std::unique_ptr<World> world;
  CreatePoolTerrains* pool = nullptr;
  TerrainController* terrain = nullptr;

  explicit City(uint64_t seed = 1) {
    game::RegisterGameTypes();
    Modules::ResetStatics();
    world = std::make_unique<World>(seed);
    Modules::world = world.get();
    PhysicsWorld::Of(*world).setGravity({0, -40, 0});
    SceneLoader loader(TZ_TEST_CONTENT_DIR);
    EXPECT_TRUE(loader.LoadScene(*world, "city_test")) << loader.ErrorText();
    GameObject* p = world->Find("Pool");
    pool = p ? p->GetComponent<CreatePoolTerrains>() : nullptr;
    GameObject* cam = world->Find("MainCamera");
    terrain = cam ? cam->GetComponent<TerrainController>() : nullptr;
  }
  ~City() {
    Modules::world = nullptr;
    Modules::ResetStatics();
  }
  void Build() {
    ASSERT_TRUE(pool && terrain);
    for (int i = 0; i < 2000 && pool->GetPercent() < 1.0f; ++i) world->Step(kDt);
    ASSERT_FLOAT_EQ(pool->GetPercent(), 1.0f);
    world->Step(kDt);  // the starter lays the track
  }
};

// ---- the hero's reach ----------------------------------------------------------------------

struct Reach {
  float lane = 5.0f;
  float lateral = 25.0f;    // units/s
  float jumpSpeed = 17.2f;  // rise speed before damping
  float jumpHeight = 4.0f;
  float hang = 0.2f;
  float gravity = 40.0f;
  float numSpeedAct = 2.0f;
  float roll = 0.6f;  // seconds
  float halfWidth = 0.6f, halfDepth = 0.5f, height = 2.0f, rollHeight = 1.0f;
};

Reach ReadReach(World& world) {
  SceneLoader loader(TZ_TEST_CONTENT_DIR);
  GameObject* g = loader.InstantiatePrefab(world, "hero", nullptr);
  EXPECT_TRUE(g) << loader.ErrorText();
  Reach r;
  if (!g) return r;
  auto* h = g->GetComponent<HeroController>();
  r.lane = h->moveLeftRight;
  r.lateral = h->numSpeedAct * h->speedMoveLeftRight;
  r.jumpSpeed = h->numSpeedAct * h->speedJumpNormal;
  r.jumpHeight = h->jumpNormalHeight;
  r.hang = h->timeFallNormal;
  r.numSpeedAct = h->numSpeedAct;
  r.gravity = -PhysicsWorld::Of(world).gravity().y;
  if (auto* a = g->GetComponent<Animation>())
    if (ClipState* s = a->State(h->aniDownNormal.empty() ? "roll" : h->aniDownNormal.front()))
      r.roll = s->length / h->numSpeedAni;
  if (h->myCollider) {
    Vec3 s = h->myCollider->transform().localScale();
    r.halfWidth = 0.5f * s.x;
    r.halfDepth = 0.5f * s.z;
    r.height = s.y;
    r.rollHeight = 0.5f * s.y;
  }
  world.DestroyImmediate(g);
  return r;
}

// ---- a segment's geometry, with the segment centred at z = 0 -------------------------------

struct Solid {
  Vec3 min, max;
  int mover = -1;  // index into movers, or -1
  std::string what;
};
struct Slope {  // a rotated box: only its top face counts, as ground
  Vec3 centre, up, axisX, axisZ;
  Vec3 half;
};
struct Mover {
  float nearEnd;  // local z of the end nearest the hero when laid
  float speed;    // units per second at game speed 1 (negative: towards the hero)
};
// One segment, or consecutive segments laid end to end: the track from `begin` to `end`.
struct Geometry {
  std::vector<Solid> solids;
  std::vector<Slope> slopes;
  std::vector<Mover> movers;
  float begin = 0.0f, end = 0.0f;
};

// Adds the colliders of the laid segment `seg` (in world coordinates) to `geo`.
void Gather(GameObject* seg, Geometry& geo) {
  float half = 0.5f * seg->GetComponent<TerrainInformation>()->lengthTerrain;
  float z = seg->transform().position().z;
  if (geo.solids.empty() && geo.slopes.empty()) {
    geo.begin = z - half;
    geo.end = z + half;
  }
  geo.begin = std::min(geo.begin, z - half);
  geo.end = std::max(geo.end, z + half);
  std::vector<BoxCollider*> boxes;
  seg->GetComponentsInChildren(boxes, false);
  std::map<const BarrierController*, int> moverIndex;
  for (BoxCollider* c : boxes) {
    if (c->isTrigger) continue;
    GameObject* g = c->gameObject();
    const Transform& t = g->transform();
    Quat q = t.rotation();
    if (std::fabs(std::fabs(q.w) - 1.0f) > 1e-4f) {
      Slope s;
      Vec3 sc = t.lossyScale();
      s.half = glm::abs(c->size * sc) * 0.5f;
      s.centre = t.position() + q * (sc * c->center);
      s.up = q * Vec3(0, 1, 0);
      s.axisX = q * Vec3(1, 0, 0);
      s.axisZ = q * Vec3(0, 0, 1);
      geo.slopes.push_back(s);
      continue;
    }
    Bounds b = c->bounds();
    Solid s{b.min(), b.max(), -1, g->parent() ? g->parent()->name() + "/" + g->name() : g->name()};
    for (GameObject* p = g; p && p != seg; p = p->parent())
      if (auto* bc = p->GetComponent<BarrierController>())
        if (bc->speedMove != 0.0f) {
          auto it = moverIndex.find(bc);
          if (it == moverIndex.end()) {
            it = moverIndex.emplace(bc, static_cast<int>(geo.movers.size())).first;
            geo.movers.push_back({bc->NearEnd(), bc->speedMove * 50.0f});
          }
          s.mover = it->second;
          break;
        }
    geo.solids.push_back(s);
  }
}

// ---- the search ------------------------------------------------------------------------------

struct State {
  int from = 0, to = 0;  // lanes; moving while they differ
  float x = 0.0f;
  int mode = 0;  // 0 ground, 1 rise, 2 hang, 3 fall
  float y = 0.0f, vy = 0.0f, tb = 1.0f, hangT = 0.0f;
  float rollLeft = 0.0f;
  float jumpTarget = 0.0f;
};

class Planner {
 public:
  Planner(const Geometry& g, const Reach& r, float speedGame, float trackSpeed)
      : geo_(g), r_(r), speedGame_(speedGame), v_(trackSpeed) {}

  // Displacement of each mover at hero position s (the mover starts driving once its near
  // end is 100 ahead of the hero).
  std::vector<float> MoverShift(float s) const {
    std::vector<float> out;
    for (const Mover& m : geo_.movers) {
      // Solve near + speed*t' = s + 100 with the hero moving at v: both in track units.
      float u = -m.speed * speedGame_;                  // towards the hero, positive
      float startS = m.nearEnd - Modules::rangeRunObj;  // hero position when it starts
      float shift = 0.0f;
      if (s > startS) shift = -u * (s - startS) / v_;
      out.push_back(shift);
    }
    return out;
  }

  // Highest ground under the footprint that the feet at y can stand on or climb (steps of a
  // quarter unit, any slope).
  float Surface(float x, float s, float y, const std::vector<float>& shift) const {
    // Off the segments the hero runs on the neighbours' plain ground.
    bool onSegment = s >= geo_.begin - r_.halfDepth && s <= geo_.end + r_.halfDepth;
    float best = onSegment ? -1e9f : 0.0f;
    for (const Solid& b : geo_.solids) {
      float dz = b.mover >= 0 ? shift[b.mover] : 0.0f;
      if (!Overlap(x, s, b, dz)) continue;
      if (b.max.y <= y + kStep && b.max.y > best) best = b.max.y;
    }
    for (const Slope& sl : geo_.slopes) {
      for (float px : {x - r_.halfWidth, x + r_.halfWidth})
        for (float pz : {s - r_.halfDepth, s + r_.halfDepth}) {
          float h;
          if (SlopeTop(sl, px, pz, h) && h <= y + 1.0f && h > best) best = h;
        }
    }
    return best;
  }

  bool Hits(const State& st, float s, const std::vector<float>& shift, std::string* what) const {
    float top = st.y + (st.rollLeft > 0.0f ? r_.rollHeight : r_.height);
    for (const Solid& b : geo_.solids) {
      float dz = b.mover >= 0 ? shift[b.mover] : 0.0f;
      if (!Overlap(st.x, s, b, dz)) continue;
      if (b.max.y <= st.y + kStep) continue;  // ground or a step
      if (b.min.y >= top) continue;
      if (what) *what = b.what;
      return true;
    }
    return false;
  }

  // True when some lane path gets from 12 units before the segments to past their end.
  bool Passable(std::string* why) {
    float s0 = geo_.begin - 12.0f;
    for (const Mover& m : geo_.movers) s0 = std::min(s0, m.nearEnd - Modules::rangeRunObj - 5.0f);
    std::vector<State> states;
    for (int lane = -1; lane <= 1; ++lane) {
      State st;
      st.from = st.to = lane;
      st.x = lane * r_.lane;
      states.push_back(st);
    }
    std::map<std::string, int> blockers;
    int frames = static_cast<int>((geo_.end + 2.0f - s0) / (v_ * kDt)) + 2;
    for (int f = 0; f < frames && !states.empty(); ++f) {
      float s = s0 + v_ * kDt * (f + 1);
      std::vector<float> shift = MoverShift(s);
      bool decide = s > geo_.begin - 10.0f && f % 3 == 0;
      std::vector<State> next;
      std::unordered_set<uint64_t> seen;
      for (const State& st : states)
        for (int action = 0; action < (decide ? 5 : 1); ++action) {
          State n = st;
          if (!Apply(n, action)) continue;
          Advance(n, s, shift);
          std::string what;
          if (n.y < -2.0f || Hits(n, s, shift, &what)) {
            ++blockers[what];
            continue;
          }
          if (seen.insert(Key(n)).second) next.push_back(n);
        }
      if (next.size() > 6000) next.resize(6000);
      states.swap(next);
    }
    if (!states.empty()) return true;
    if (why) {
      std::ostringstream o;
      o << "no path; blocked by";
      for (auto& [k, n] : blockers) o << " " << k << " (" << n << ")";
      *why = o.str();
    }
    return false;
  }

 private:
  static constexpr float kStep = 0.25f;

  bool Overlap(float x, float s, const Solid& b, float dz) const {
    return x + r_.halfWidth > b.min.x && x - r_.halfWidth < b.max.x &&
           s + r_.halfDepth > b.min.z + dz && s - r_.halfDepth < b.max.z + dz;
  }

  static bool SlopeTop(const Slope& sl, float x, float z, float& h) {
    if (std::fabs(sl.up.y) < 1e-3f) return false;
    Vec3 p = sl.centre + sl.up * sl.half.y;
    h = p.y - (sl.up.x * (x - p.x) + sl.up.z * (z - p.z)) / sl.up.y;
    Vec3 d = Vec3(x, h, z) - sl.centre;
    return std::fabs(glm::dot(d, sl.axisX)) <= sl.half.x &&
           std::fabs(glm::dot(d, sl.axisZ)) <= sl.half.z;
  }

  // 0 nothing, 1 left, 2 right, 3 jump, 4 roll. False when the command does nothing.
  bool Apply(State& n, int action) const {
    switch (action) {
      case 0:
        return true;
      case 1:
      case 2: {
        if (n.from != n.to) return false;
        int to = n.from + (action == 1 ? -1 : 1);
        if (to < -1 || to > 1) return false;
        n.to = to;
        n.rollLeft = 0.0f;  // a lane change ends a roll
        return true;
      }
      case 3:
        if (n.mode != 0) return false;
        n.mode = 1;
        n.tb = 1.0f;
        n.rollLeft = 0.0f;
        n.jumpTarget = n.y + r_.jumpHeight;
        return true;
      case 4:
        if (n.rollLeft > 0.0f) return false;
        n.rollLeft = r_.roll;
        if (n.mode != 0) {
          n.mode = 3;
          n.vy = -20.0f * speedGame_ * r_.numSpeedAct;
        }
        return true;
    }
    return false;
  }

  void Advance(State& n, float s, const std::vector<float>& shift) const {
    if (n.from != n.to) {
      float target = n.to * r_.lane;
      float step = r_.lateral * kDt;
      if (std::fabs(target - n.x) <= step) {
        n.x = target;
        n.from = n.to;
      } else {
        n.x += target > n.x ? step : -step;
      }
    }
    if (n.rollLeft > 0.0f) n.rollLeft = std::max(0.0f, n.rollLeft - kDt);
    float ground = Surface(n.x, s, n.y, shift);
    switch (n.mode) {
      case 0:
        if (ground < n.y - 0.05f) {
          n.mode = 3;
          n.vy = -7.0f * speedGame_ * r_.numSpeedAct;
        } else {
          n.y = ground;  // running on it, up a step or a slope
        }
        break;
      case 1: {
        n.tb = std::min(n.tb + 0.01f, 1.5f);
        float rise = std::min(r_.jumpSpeed / n.tb * kDt, n.jumpTarget - n.y);
        n.y += rise;
        if (n.jumpTarget - n.y <= 1e-4f) {
          n.mode = 2;
          n.hangT = 0.0f;
        }
        break;
      }
      case 2:
        n.hangT += kDt;
        if (n.hangT >= r_.hang) {
          n.mode = 3;
          n.vy = -7.0f * speedGame_ * r_.numSpeedAct;
        }
        break;
      case 3: {
        if (n.y < -2.0f) return;  // off the track: the search drops it
        n.vy -= r_.gravity * kDt;
        float y = n.y + n.vy * kDt;
        float land = Surface(n.x, s, n.y, shift);
        if (y <= land) {
          n.y = land;
          n.vy = 0.0f;
          n.mode = 0;
        } else {
          n.y = y;
        }
        break;
      }
    }
  }

  // States that differ by less than these steps count as one.
  static uint64_t Key(const State& n) {
    uint64_t k = static_cast<uint64_t>(n.from + 1);
    auto put = [&](long v, int bits) {
      k = (k << bits) | (static_cast<uint64_t>(v) & ((1ull << bits) - 1));
    };
    put(n.to + 1, 2);
    put(std::lround(n.x * 10) + 128, 8);
    put(n.mode, 2);
    put(std::lround(n.y * 20) + 512, 11);
    put(std::lround(n.vy * 4) + 512, 10);
    put(std::lround(n.tb * 50), 7);
    put(std::lround(n.hangT * 60), 6);
    put(std::lround(n.rollLeft * 60), 7);
    return k;
  }

  const Geometry& geo_;
  const Reach& r_;
  float speedGame_, v_;
};

// Sets every content's chance (shown or replaced), lays the segments end to end from z = 0 in
// play and reads their colliders (the later segments' moving trains included).
Geometry LaySeries(const std::vector<GameObject*>& segs, int percent) {
  Geometry g;
  float z = 0.0f, lastHalf = 0.0f;
  for (size_t k = 0; k < segs.size(); ++k) {
    GameObject* seg = segs[k];
    auto* info = seg->GetComponent<TerrainInformation>();
    for (GameObject* d : info->listDisplays) {
      if (auto* b = d->GetComponent<BarrierController>()) b->percentShow = percent;
      if (auto* i = d->GetComponent<ItemInformation>()) i->percentShow = percent;
    }
    float half = 0.5f * info->lengthTerrain;
    if (k > 0) z += lastHalf + half;
    lastHalf = half;
    seg->transform().setPosition({0, 0, z});
    seg->SetActive(true);
    info->Restart(false);
  }
  for (GameObject* seg : segs) Gather(seg, g);
  for (GameObject* seg : segs) seg->SetActive(false);
  return g;
}

// The city with its stream stopped, so each segment can be examined on its own.
struct StillCity : City {
  StillCity() {
    Build();
    Modules::statusGame = StatusGame::pause;
    for (GameObject* g : terrain->listShowTerrain) g->SetActive(false);
    Modules::statusGame = StatusGame::play;
    Modules::gameGuide = "NO";
  }
};

// What can stand at position i of scene s: its own copy, or the copy of one of its
// substitutes (found at the substitute's own position).
std::vector<GameObject*> Candidates(const CreatePoolTerrains& pool, size_t s, size_t i) {
  const auto& objs = pool.listUseTerrain[s].listTerrain;
  const auto& codes = pool.listSceneTerrain[s].listTerrain;
  std::vector<GameObject*> out{objs[i]};
  for (const std::string& sub : objs[i]->GetComponent<TerrainInformation>()->listTerrainRan)
    for (size_t q = 0; q < codes.size(); ++q)
      if (codes[q] == sub && q != i) {
        out.push_back(objs[q]);
        break;
      }
  return out;
}

TEST(CityContent, EveryCodeHasATemplateAndEveryScenePassesAtTheStartAndTheCap) {
  StillCity c;
  EXPECT_TRUE(c.pool->missingCodes().empty());
  ASSERT_EQ(c.pool->listUseTerrain.size(), c.pool->listSceneTerrain.size());
  ASSERT_GE(c.pool->listSceneTerrain.size(), 4u);
  Reach reach = ReadReach(*c.world);
  EXPECT_NEAR(reach.lateral, 25.0f, 1e-3);
  EXPECT_NEAR(reach.roll, 0.6f, 1e-3);

  auto passes = [&](const std::vector<GameObject*>& segs, const std::string& what) {
    for (int percent : {100, 0}) {
      Geometry geo = LaySeries(segs, percent);
      for (float speed : {0.78f, Modules::maxSpeedGame}) {
        float v = c.terrain->numEditSpeed * speed;
        Planner p(geo, reach, speed, v);
        std::string why;
        EXPECT_TRUE(p.Passable(&why))
            << what << " with contents " << (percent ? "shown" : "replaced") << " at game speed "
            << speed << ": " << why;
      }
    }
  };
  std::set<std::string> checked;
  int segments = 0, seams = 0;
  for (size_t s = 0; s < c.pool->listUseTerrain.size(); ++s) {
    const auto& objs = c.pool->listUseTerrain[s].listTerrain;
    const auto& codes = c.pool->listSceneTerrain[s].listTerrain;
    ASSERT_EQ(objs.size(), codes.size());
    EXPECT_GE(codes.size(), 15u) << "scene " << s;
    ASSERT_TRUE(objs[0]);
    EXPECT_TRUE(objs[0]->GetComponent<TerrainInformation>()->supportMenu)
        << "scene " << s << " starts behind the menu";
    for (size_t i = 0; i < objs.size(); ++i) {
      ASSERT_TRUE(objs[i]) << codes[i];
      if (checked.insert(codes[i]).second) ++segments;
    }
    // Every seam the stream can lay, substitutes included, is passed from before the first
    // segment to past the second (which covers each segment alone too); a normal scene wraps
    // round to its start, and the next segment's trains may already be driving.
    bool bonus =
        std::find(c.terrain->listIndexScenesBonus.begin(), c.terrain->listIndexScenesBonus.end(),
                  static_cast<int>(s)) != c.terrain->listIndexScenesBonus.end();
    size_t pairs = bonus ? objs.size() - 1 : objs.size();
    for (size_t i = 0; i < pairs; ++i)
      for (GameObject* a : Candidates(*c.pool, s, i))
        for (GameObject* b : Candidates(*c.pool, s, (i + 1) % objs.size())) {
          if (a == b) continue;
          ++seams;
          passes({a, b}, a->GetComponent<TerrainInformation>()->codeTerrain + " then " +
                             b->GetComponent<TerrainInformation>()->codeTerrain);
        }
  }
  EXPECT_GE(segments, 50);
  EXPECT_GE(seams, 60);
}

// Every normal segment has an obstacle layout of its own: no two lay the same barriers,
// trains, walls and roofs in the same places.
TEST(CityContent, EveryNormalSegmentHasItsOwnLayout) {
  StillCity c;
  std::map<std::string, std::string> owner;  // layout -> first code with it
  int normal = 0;
  for (int s : c.terrain->listIndexScenesNormal) {
    const auto& objs = c.pool->listUseTerrain[s].listTerrain;
    for (GameObject* seg : objs) {
      const std::string& code = seg->GetComponent<TerrainInformation>()->codeTerrain;
      Geometry g = LaySeries({seg}, 100);
      std::vector<std::string> boxes;
      for (const Solid& b : g.solids) {
        if (b.what.find("Ground") != std::string::npos) continue;
        std::ostringstream o;
        o << std::lround(b.min.x) << "," << std::lround(b.min.y) << "," << std::lround(b.min.z)
          << ":" << std::lround(b.max.x) << "," << std::lround(b.max.y) << ","
          << std::lround(b.max.z);
        boxes.push_back(o.str());
      }
      for (const Slope& sl : g.slopes) {
        std::ostringstream o;
        o << "ramp " << std::lround(sl.centre.x) << "," << std::lround(sl.centre.z);
        boxes.push_back(o.str());
      }
      std::sort(boxes.begin(), boxes.end());
      std::string layout;
      for (auto& b : boxes) layout += b + ";";
      auto [it, fresh] = owner.emplace(layout, code);
      if (it->second == code) {
        if (fresh) ++normal;
        continue;
      }
      EXPECT_TRUE(fresh) << code << " repeats the layout of " << it->second;
    }
  }
  EXPECT_GE(normal, 48);
}

// A substitute stands at its position now and then: ten minutes of the city's normal scenes
// lay at least one segment other than the one their code list names at that position.
TEST(CityContent, SubstitutesAreLaidWithinTenMinutes) {
  City c(7);
  Modules::gameGuide = "NO";
  c.Build();
  ASSERT_EQ(Modules::statusGame, StatusGame::play);
  GameObject* last = c.terrain->listShowTerrain.back();
  std::set<std::string> substitutes;
  int laid = 0;
  for (int frame = 0; frame < 600 * 60; ++frame) {
    if (frame % 3600 == 3599) c.terrain->SetNewScene(-1);
    c.world->Step(kDt);
    auto& shown = c.terrain->listShowTerrain;
    if (shown.empty() || shown.back() == last) continue;
    last = shown.back();
    ++laid;
    const auto& codes = c.pool->listSceneTerrain[c.terrain->indexScenesNow].listTerrain;
    int at = c.terrain->runCodeTerrain - 1;  // the counter has moved past the laid position
    if (at < 0 || at >= static_cast<int>(codes.size())) continue;
    const std::string& code = TerrainController::Info(last)->codeTerrain;
    if (code != codes[at]) substitutes.insert(codes[at] + "->" + code);
  }
  EXPECT_GT(laid, 300);
  EXPECT_FALSE(substitutes.empty()) << "no substitute in " << laid << " segments";
}

// The search itself: a wall across the three lanes cannot be passed; a low barrier in every
// lane is jumped, a high one in every lane rolled under; a parked train in every lane is
// climbed by its ramp; a train driving down the only free lane blocks it; and two segments
// that each pass alone may not pass across their seam.
TEST(CityContent, TheSearchFindsJumpsRollsAndRampsAndRefusesWalls) {
  Reach r;
  auto solid = [](float x0, float x1, float y0, float y1, float z0, float z1, int mover = -1) {
    return Solid{{x0, y0, z0}, {x1, y1, z1}, mover, "box"};
  };
  struct Case {
    const char* name;
    Geometry geo;
    bool passes;
  };
  std::vector<Case> cases;
  auto floor = [&](Geometry& g) { g.solids.push_back(solid(-15, 15, -1, 0, -20, 20)); };
  {
    Geometry g;
    g.begin = -20;
    g.end = 20;
    floor(g);
    g.solids.push_back(solid(-9, 9, 0, 8, 0, 1));
    cases.push_back({"a wall across", g, false});
  }
  {
    Geometry g;
    g.begin = -20;
    g.end = 20;
    floor(g);
    g.solids.push_back(solid(-9, 9, 0, 1.4f, 0, 1));
    cases.push_back({"low across: jump", g, true});
  }
  {
    Geometry g;
    g.begin = -20;
    g.end = 20;
    floor(g);
    g.solids.push_back(solid(-9, 9, 1.3f, 12, 0, 0.6f));
    cases.push_back({"high across: roll", g, true});
  }
  {
    Geometry g;
    g.begin = -20;
    g.end = 20;
    floor(g);
    g.solids.push_back(solid(-9, 9, 0, 4.5f, -5, 15));
    cases.push_back({"trains across without a ramp", g, false});
    Slope sl;
    float a = std::atan2(4.5f, 10.0f);
    sl.half = {9.0f, 0.25f, 0.5f * std::sqrt(100.0f + 4.5f * 4.5f)};
    sl.up = {0, std::cos(a), -std::sin(a)};
    sl.axisX = {1, 0, 0};
    sl.axisZ = {0, std::sin(a), std::cos(a)};
    sl.centre = Vec3(0, 2.25f, -10.0f) - sl.up * 0.25f;
    g.slopes.push_back(sl);
    cases.push_back({"trains across with a ramp", g, true});
  }
  {
    Geometry g;
    g.begin = -20;
    g.end = 20;
    floor(g);
    g.solids.push_back(solid(-7, 2.5f, 0, 4.5f, -15, 15));
    cases.push_back({"one lane free", g, true});
    g.solids.push_back(solid(3.2f, 6.8f, 0, 4.5f, 10, 30, 0));
    g.movers.push_back({10.0f, -15.0f});
    cases.push_back({"a train drives down the free lane", g, false});
  }
  {
    // Two segments, each passable alone: the first leaves only the right lane free up to its
    // end, the second only the middle lane from its start, so no lane change fits the seam.
    Geometry a, b, both;
    a.begin = b.begin = -20;
    a.end = b.end = 20;
    floor(a);
    a.solids.push_back(solid(-7, 1.9f, 0, 4.5f, 0, 20));
    floor(b);
    b.solids.push_back(solid(-7, -3.1f, 0, 4.5f, -20, 0));
    b.solids.push_back(solid(3.1f, 7, 0, 4.5f, -20, 0));
    both = a;
    both.end = 60;
    both.solids.push_back(solid(-15, 15, -1, 0, 20, 60));
    for (const Solid& s : b.solids) {
      Solid moved = s;
      moved.min.z += 40;
      moved.max.z += 40;
      both.solids.push_back(moved);
    }
    cases.push_back({"the first segment alone", a, true});
    cases.push_back({"the second segment alone", b, true});
    cases.push_back({"the two across their seam", both, false});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (float speed : {0.78f, 1.5f}) {
      Planner p(c.geo, r, speed, 32.0f * speed);
      EXPECT_EQ(p.Passable(nullptr), c.passes) << speed;
    }
  }
}

// Minutes of the city on the stream: through every normal scene and the bonus road, every
// laid segment is a copy of its scene's code at that position (or a substitute of it), its
// contents finish their reset, segments touch, and nothing is created.
TEST(CityContent, ALongRunLaysValidTouchingSegmentsAndCreatesNothing) {
  City c(11);
  Modules::gameGuide = "NO";
  c.Build();
  ASSERT_EQ(Modules::statusGame, StatusGame::play);
  size_t objects = c.world->liveObjectCount();
  std::set<std::string> seen;
  std::set<int> scenes;
  int laid = 0, frame = 0, bonusRuns = 0;
  GameObject* lastBack = nullptr;
  std::map<GameObject*, std::pair<int, int>> layFrame;  // lay count and frame of the last lay
  for (int second = 0; second < 300; ++second) {
    if (second % 60 == 59) {
      if (second == 119 || second == 239) {
        Modules::useBonus = true;
        c.terrain->SetBonusScene();
        ++bonusRuns;
      } else if (!Modules::useBonus) {
        c.terrain->SetNewScene(-1);
      }
    }
    for (int f = 0; f < 60; ++f, ++frame) {
      c.world->Step(kDt);
      auto& shown = c.terrain->listShowTerrain;
      // The bonus road ends with its list; the hero then drops back into a normal scene.
      if (Modules::useBonus && c.terrain->runFront >= 1 && shown.size() <= 2) {
        Modules::useBonus = false;
        c.terrain->SetNewScene(-1);
        lastBack = nullptr;
      }
      ASSERT_FALSE(shown.empty()) << "second " << second;
      scenes.insert(c.terrain->indexScenesNow);
      const auto& codes = c.pool->listSceneTerrain[c.terrain->indexScenesNow].listTerrain;
      for (size_t i = 0; i < shown.size(); ++i) {
        auto* info = TerrainController::Info(shown[i]);
        ASSERT_TRUE(info && info->started());
        ASSERT_TRUE(std::find(codes.begin(), codes.end(), info->codeTerrain) != codes.end())
            << info->codeTerrain << " in scene " << c.terrain->indexScenesNow;
        seen.insert(info->codeTerrain);
        if (i > 0) {
          auto* prev = TerrainController::Info(shown[i - 1]);
          float gap = std::fabs(shown[i]->transform().position().z -
                                shown[i - 1]->transform().position().z) -
                      0.5f * (info->lengthTerrain + prev->lengthTerrain);
          ASSERT_NEAR(gap, 0.0f, 0.02f) << "second " << second;
        }
        // A spread reset takes one frame per ten entries and one for the switch-over.
        auto& lay = layFrame[shown[i]];
        if (lay.first != info->restartCount()) lay = {info->restartCount(), frame};
        size_t entries = info->listDisplays.size() + info->listInsteads.size() + 1;
        int needed = static_cast<int>((entries + 9) / 10);
        if (frame - lay.second > needed) {
          EXPECT_FALSE(info->startReset) << info->codeTerrain << " laid " << frame - lay.second
                                         << " frames ago, " << entries << " entries";
        }
      }
      if (shown.back() != lastBack) {
        lastBack = shown.back();
        ++laid;
      }
    }
  }
  EXPECT_EQ(bonusRuns, 2);
  EXPECT_EQ(c.world->liveObjectCount(), objects) << "nothing is created during the run";
  EXPECT_GE(scenes.size(), 3u);
  EXPECT_GT(laid, 150);
  EXPECT_GT(seen.size(), 40u);
}

}  // namespace
}  // namespace tz
