#include "engine/core/World.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace tz {

World::World(uint64_t seed) : random_(seed) { layers_.push_back("Default"); }

World::~World() {
  StopSystems();
  // Objects go without hooks, since the world is ending.
  names_.clear();
  objects_.clear();
}

void World::StopSystems() {
  tasks_.clear();
  invokes_.clear();
  // Systems first: they may still hold the components they serve.
  systemOrder_.clear();
  systems_.clear();
}

void World::EndWithProcess(std::unique_ptr<World> world) {
  if (!world) return;
  world->StopSystems();
  // Kept reachable from a list that is never freed either, so that a leak checker at the
  // process's end does not count them.
  static auto* ended = new std::vector<World*>();
  ended->push_back(world.release());
}

// ---- objects --------------------------------------------------------------------------

GameObject* World::CreateObject(std::string name, GameObject* parent) {
  auto obj = std::make_unique<GameObject>(this, std::move(name));
  GameObject* raw = obj.get();
  raw->id_ = nextObjectId_++;
  raw->slot_ = objects_.size();
  objects_.push_back(std::move(obj));
  Name(raw);
  raw->parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(raw);
  ++hierarchyVersion_;
  if (parent) parent->NoteSubtreeChange();
  return raw;
}

void World::RegisterComponent(Component* c) {
  c->seq_ = nextComponentSeq_++;
  if (const TypeInfo* t = c->type(); t->listInstances) {
    instances_[t].push_back(c);
    if (auto order = treeOrder_.find(t); order != treeOrder_.end()) order->second.added = true;
  }
}

const std::vector<Component*>& World::Instances(const TypeInfo& type) const {
  static const std::vector<Component*> none;
  auto found = instances_.find(&type);
  return found == instances_.end() ? none : found->second;
}

std::vector<Component*> World::InstancesInTreeOrder(const TypeInfo& type) const {
  auto found = instances_.find(&type);
  if (found == instances_.end()) return {};
  TreeOrder& cached = treeOrder_[&type];
  if (cached.added || cached.moved) {
    cached.sorted = SortInTreeOrder(found->second);
    cached.added = cached.moved = cached.removed = false;
  } else if (cached.removed) {
    // Freed ones leave; the others keep their order. A freed component's address taken by
    // a new one of this type would have set `added`.
    std::unordered_set<const Component*> live(found->second.begin(), found->second.end());
    std::erase_if(cached.sorted, [&](const Component* c) { return !live.count(c); });
    cached.removed = false;
  }
  std::vector<Component*> out;
  out.reserve(cached.sorted.size());
  for (Component* c : cached.sorted)
    if (!c->destroyed_) out.push_back(c);
  return out;
}

std::vector<Component*> World::SortInTreeOrder(const std::vector<Component*>& list) const {
  // A component's place in the tree as a path: the root's index, then per level 1 + the
  // child's index, then 0 and the component's index on its object, so an object's own
  // components come before its children's, as in a depth-first walk. Sibling indexes are
  // looked up once per parent (many components share their ancestors).
  std::unordered_map<const GameObject*, size_t> index;
  auto indexOf = [&](const GameObject* g) {
    auto it = index.find(g);
    if (it != index.end()) return it->second;
    const auto& sib = g->parent_ ? g->parent_->children_ : roots_;
    for (size_t i = 0; i < sib.size(); ++i) index.emplace(sib[i], i);
    it = index.find(g);
    return it != index.end() ? it->second : sib.size();
  };
  // The paths side by side in one buffer (most are a handful of levels deep).
  std::vector<uint32_t> keys;
  struct Placed {
    size_t from, size;
    Component* c;
  };
  std::vector<Placed> placed;
  placed.reserve(list.size());
  keys.reserve(list.size() * 8);
  for (Component* c : list) {
    size_t from = keys.size();
    const GameObject* g = c->owner_;
    const auto& own = g->components_;
    uint32_t ci = 0;
    while (ci < own.size() && own[ci].get() != c) ++ci;
    keys.push_back(ci);
    keys.push_back(0);
    for (; g->parent_; g = g->parent_) keys.push_back(static_cast<uint32_t>(1 + indexOf(g)));
    keys.push_back(static_cast<uint32_t>(indexOf(g)));
    std::reverse(keys.begin() + static_cast<std::ptrdiff_t>(from), keys.end());
    placed.push_back({from, keys.size() - from, c});
  }
  std::sort(placed.begin(), placed.end(), [&](const Placed& a, const Placed& b) {
    const uint32_t* k = keys.data();
    return std::lexicographical_compare(k + a.from, k + a.from + a.size, k + b.from,
                                        k + b.from + b.size);
  });
  std::vector<Component*> out;
  out.reserve(placed.size());
  for (const Placed& p : placed) out.push_back(p.c);
  return out;
}

// ---- run lists ------------------------------------------------------------------------

bool World::BySeq(const Component* a, const Component* b) { return a->seq_ < b->seq_; }

void World::BecameLive(Component* c) {
  if (c->started_) {
    ListHooks(c);
  } else if (!c->queuedStart_) {
    c->queuedStart_ = true;
    startQueue_.push_back(c);
  }
}

void World::ListHooks(Component* c) {
  for (int k = 0; k < 3; ++k) {
    uint8_t bit = static_cast<uint8_t>(1u << k);
    if ((c->skipHooks_ & bit) || (c->listed_ & bit)) continue;
    c->listed_ |= bit;
    hookAdds_[k].push_back(c);
  }
}

void World::MergeHookAdds(int k) {
  std::vector<Component*>& list = hooks_[k];
  list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
  std::vector<Component*>& adds = hookAdds_[k];
  // Components freed since they were queued leave nulls; when only those were queued there is
  // nothing to merge (and list[old] below would be past the end).
  adds.erase(std::remove(adds.begin(), adds.end(), nullptr), adds.end());
  if (adds.empty()) return;
  std::sort(adds.begin(), adds.end(), BySeq);
  size_t old = list.size();
  list.insert(list.end(), adds.begin(), adds.end());
  adds.clear();
  if (old > 0 && BySeq(list[old], list[old - 1]))
    std::inplace_merge(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(old), list.end(),
                       BySeq);
}

template <class F>
void World::RunHook(int k, F call) {
  MergeHookAdds(k);
  uint8_t bit = static_cast<uint8_t>(1u << k);
  std::vector<Component*>& list = hooks_[k];
  // Index loop: a hook may free components (their slots become null) but never reorders.
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    if (!c) continue;
    if (!c->live_ || !c->started_ || (c->skipHooks_ & bit)) {
      c->listed_ &= static_cast<uint8_t>(~bit);
      list[i] = nullptr;
      continue;
    }
    call(c);
  }
}

void World::RunStarts() {
  // In creation order; components that come live during a Start are started in the same
  // pass.
  while (!startQueue_.empty()) {
    std::vector<Component*> q;
    q.swap(startQueue_);
    q.erase(std::remove(q.begin(), q.end(), nullptr), q.end());
    std::sort(q.begin(), q.end(), BySeq);
    for (size_t i = 0; i < q.size(); ++i) {
      Component* c = q[i];
      if (!c) continue;
      c->queuedStart_ = false;
      if (!c->live_ || c->started_ || c->destroyed_) continue;  // queued again when it comes live
      c->started_ = true;
      // A component freed during this Start leaves a null in q (see ForgetComponent).
      startBatch_ = &q;
      c->Start();
      startBatch_ = nullptr;
      if (c->live_) ListHooks(c);
    }
  }
}

void World::NoteMovedSubtree(const GameObject* root) {
  // Only the types with a component in the moved subtree change order: theirs now come
  // after the new siblings' (a coin's effect moving under it leaves the coins' order be).
  std::vector<const GameObject*> stack{root};
  while (!stack.empty()) {
    const GameObject* g = stack.back();
    stack.pop_back();
    for (const auto& c : g->components_)
      if (const TypeInfo* t = c->type(); t->listInstances)
        if (auto order = treeOrder_.find(t); order != treeOrder_.end()) order->second.moved = true;
    for (const GameObject* ch : g->children_) stack.push_back(ch);
  }
}

void World::ForgetComponent(Component* c) {
  if (const TypeInfo* t = c->type(); t->listInstances) {
    std::erase(instances_[t], c);
    if (auto order = treeOrder_.find(t); order != treeOrder_.end()) order->second.removed = true;
  }
  auto clear = [c](std::vector<Component*>& v) {
    for (Component*& e : v)
      if (e == c) e = nullptr;
  };
  for (int k = 0; k < 3; ++k) {
    if (c->listed_ & (1u << k)) {
      clear(hooks_[k]);
      clear(hookAdds_[k]);
    }
  }
  c->listed_ = 0;
  if (c->queuedStart_) clear(startQueue_);
  if (startBatch_) clear(*startBatch_);
  c->queuedStart_ = false;
}

void World::ActivationWalk(GameObject* g, bool parentActive) {
  if (g->destroyed_ || g->constructing_) return;
  bool active = parentActive && g->activeSelf_;
  // Index loop: a hook may add components to this object.
  for (size_t i = 0; i < g->components_.size(); ++i) {
    Component* c = g->components_[i].get();
    if (c->destroyed_) continue;
    if (active && !c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    bool live = active && c->enabled_ && !c->destroyed_;
    if (live && !c->live_) {
      c->live_ = true;
      BecameLive(c);
      c->OnEnable();
    } else if (!live && c->live_) {
      c->live_ = false;
      c->OnDisable();
    }
  }
  if (g->children_.empty()) return;
  if (activationTop_ == activationKids_.size())
    activationKids_.push_back(std::make_unique<std::vector<GameObject*>>());
  std::vector<GameObject*>& kids = *activationKids_[activationTop_++];
  kids.assign(g->children_.begin(), g->children_.end());
  for (GameObject* ch : kids) ActivationWalk(ch, active);
  kids.clear();
  --activationTop_;
}

void World::RunActivation(GameObject* root) {
  bool parentActive = root->parent_ ? root->parent_->activeInHierarchy() : true;
  ActivationWalk(root, parentActive);
}

void World::CloneInto(const GameObject* src, GameObject* dst, CloneMap& map,
                      std::vector<std::pair<const Component*, Component*>>& comps) {
  map.emplace_back(src, dst);
  dst->layer_ = src->layer_;
  dst->activeSelf_ = src->activeSelf_;
  dst->transform_.setLocalPosition(src->transform_.localPosition());
  dst->transform_.setLocalRotation(src->transform_.localRotation());
  dst->transform_.setLocalScale(src->transform_.localScale());
  dst->components_.reserve(src->components_.size());
  for (auto& c : src->components_) {
    if (c->destroyed_) continue;
    const TypeInfo* t = c->type();
    std::unique_ptr<Component> copy = t->create();
    t->copy(*c, *copy);
    Component* raw = copy.get();
    raw->owner_ = dst;
    dst->components_.push_back(std::move(copy));
    RegisterComponent(raw);
    if (!t->RefFields().empty()) comps.emplace_back(c.get(), raw);
  }
  dst->children_.reserve(src->children_.size());
  for (const GameObject* ch : src->children_) {
    if (ch->destroyed_) continue;
    GameObject* d = CreateObject(ch->name_, dst);
    d->constructing_ = true;
    CloneInto(ch, d, map, comps);
  }
}

GameObject* World::Clone(const GameObject* tmpl, GameObject* parent) {
  if (!tmpl) return nullptr;
  GameObject* root = CreateObject(tmpl->name_, parent);
  root->constructing_ = true;
  CloneMap map;
  std::vector<std::pair<const Component*, Component*>> comps;
  CloneInto(tmpl, root, map, comps);
  // References into the copied tree now point at the copies; others stay as they were. The
  // copies by original, sorted once, for the references of the few components that have any.
  std::sort(map.begin(), map.end());
  auto copyOf = [&](GameObject* target) -> GameObject* {
    auto it = std::lower_bound(map.begin(), map.end(),
                               std::pair<const GameObject*, GameObject*>(target, nullptr));
    return it != map.end() && it->first == target ? it->second : nullptr;
  };
  for (auto& [from, to] : comps) {
    for (const FieldInfo* f : from->type()->RefFields()) {
      if (f->kind == FieldKind::ObjectRef || f->kind == FieldKind::ComponentRef) {
        if (GameObject* copy = copyOf(f->getObject(*from, 0))) f->setObject(*to, copy);
      } else {
        size_t n = f->refCount(*from);
        std::vector<GameObject*> targets;
        targets.reserve(n);
        for (size_t i = 0; i < n; ++i) targets.push_back(f->getObject(*from, i));
        f->clearList(*to);
        for (GameObject* g : targets) {
          GameObject* copy = copyOf(g);
          f->setObject(*to, copy ? copy : g);
        }
      }
    }
  }
  for (auto& [s, d] : map) d->constructing_ = false;
  RunActivation(root);
  return root;
}

void World::Destroy(GameObject* obj) {
  if (!obj || obj->destroyed_) return;
  std::function<void(GameObject*)> mark = [&](GameObject* g) {
    g->destroyed_ = true;
    for (auto& c : g->components_) c->destroyed_ = true;
    for (GameObject* ch : g->children_) mark(ch);
  };
  // Hooks see the object as it was: OnDisable first, then the marks.
  std::function<void(GameObject*)> disable = [&](GameObject* g) {
    for (auto& c : g->components_)
      if (c->live_) {
        c->live_ = false;
        c->OnDisable();
      }
    for (GameObject* ch : g->children_) disable(ch);
  };
  disable(obj);
  mark(obj);
  ++hierarchyVersion_;
  obj->NoteSubtreeChange();
  destroyQueue_.push_back(obj);
}

void World::Destroy(GameObject* obj, float delay) {
  if (!obj || obj->destroyed_) return;
  if (delay <= 0.0f) return Destroy(obj);
  obj->lateDestroy_ = true;
  lateDestroys_.push_back({obj, clock_.time_ + delay});
}

void World::DestroyImmediate(GameObject* obj) {
  Destroy(obj);
  FlushDestroyQueue();
}

void World::DestroyComponent(Component* c) {
  if (!c || c->destroyed_ || !c->owner_) return;
  if (c->live_) {
    c->live_ = false;
    c->OnDisable();
  }
  c->destroyed_ = true;
  CancelInvokes(c);
  StopTasks(c);
  c->queuedDestroy_ = true;
  componentDestroyQueue_.push_back(c);
}

void World::TakeChangedObjects(std::vector<GameObject*>& out) {
  out.clear();
  out.swap(changed_);
  for (GameObject* g : out) g->transform_.queued_ = false;
}

void World::ReleaseObject(GameObject* g) {
  if (g->transform_.queued_)  // a changed object that goes before anyone took the list
    changed_.erase(std::remove(changed_.begin(), changed_.end(), g), changed_.end());
  ++hierarchyVersion_;
  std::vector<GameObject*> kids = g->children_;
  for (GameObject* ch : kids) ReleaseObject(ch);
  for (auto& c : g->components_) {
    if (c->awoken_) c->OnDestroy();
    ForgetComponent(c.get());
    if (c->queuedDestroy_) {  // queued alone, and goes with its object now
      c->queuedDestroy_ = false;
      std::erase(componentDestroyQueue_, c.get());
    }
    CancelInvokes(c.get());
  }
  g->children_.clear();
  Unname(g);
  if (g->lateDestroy_)
    std::erase_if(lateDestroys_, [g](const LateDestroy& d) { return d.obj == g; });
  // The last object takes the freed slot; the released one is freed when the flush ends.
  size_t slot = g->slot_;
  std::unique_ptr<GameObject> owned = std::move(objects_[slot]);
  if (slot + 1 < objects_.size()) {
    objects_[slot] = std::move(objects_.back());
    objects_[slot]->slot_ = slot;
  }
  objects_.pop_back();
  g->released_ = true;
  released_.push_back(std::move(owned));
}

void World::FlushDestroyQueue() {
  ++flushDepth_;
  // Single components first: one whose object goes too is released with the object.
  if (!componentDestroyQueue_.empty()) {
    std::vector<Component*> q;
    q.swap(componentDestroyQueue_);
    for (Component* c : q) {
      // Released with its object by a hook earlier in this pass: gone already.
      if (!c->queuedDestroy_) continue;
      c->queuedDestroy_ = false;
      GameObject* g = c->owner_;
      if (g->released_ || g->destroyed_) continue;
      auto& list = g->components_;
      auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
      if (it == list.end()) continue;
      if (c->awoken_) c->OnDestroy();
      ForgetComponent(c);
      list.erase(it);
    }
  }
  if (!lateDestroys_.empty()) {
    std::vector<LateDestroy> due;
    auto split =
        std::stable_partition(lateDestroys_.begin(), lateDestroys_.end(),
                              [&](const LateDestroy& d) { return d.due > clock_.time_ + 1e-6; });
    due.assign(split, lateDestroys_.end());
    lateDestroys_.erase(split, lateDestroys_.end());
    // A released object's entries left with it, so each is a live object (or one released
    // by a hook in this flush, already marked destroyed).
    for (const LateDestroy& d : due) Destroy(d.obj);
  }
  while (!destroyQueue_.empty()) {
    std::vector<GameObject*> q;
    q.swap(destroyQueue_);
    for (GameObject* g : q) {
      if (g->released_) continue;  // already released with an ancestor
      g->DetachFromParent();
      ReleaseObject(g);
    }
  }
  if (--flushDepth_ == 0) released_.clear();
}

void World::Name(GameObject* g) {
  auto it = names_.find(std::string_view(g->name_));
  if (it == names_.end()) it = names_.emplace(g->name_, std::vector<GameObject*>()).first;
  g->nameSlot_ = it->second.size();
  it->second.push_back(g);
}

void World::Unname(GameObject* g) {
  auto it = names_.find(std::string_view(g->name_));
  if (it == names_.end()) return;
  std::vector<GameObject*>& list = it->second;
  size_t slot = g->nameSlot_;
  if (slot >= list.size() || list[slot] != g) return;
  list[slot] = list.back();
  list[slot]->nameSlot_ = slot;
  list.pop_back();
  if (list.empty()) names_.erase(it);
}

GameObject* World::Find(std::string_view path) const {
  size_t slash = path.find('/');
  if (slash == std::string_view::npos) {
    // One object of that name that is reachable (no destroyed ancestor) is what the walk
    // below would find; none means none. Several: the walk decides which comes first.
    auto it = names_.find(path);
    if (it == names_.end()) return nullptr;
    if (it->second.size() == 1) {
      GameObject* only = it->second.front();
      bool reachable = true;
      for (const GameObject* g = only; g && reachable; g = g->parent_)
        if (g->destroyed_) reachable = false;
      if (reachable) return only;
    }
  }
  std::string_view head = path.substr(0, slash);
  for (GameObject* r : roots_) {
    if (r->destroyed_ || r->name_ != head) continue;
    if (slash == std::string_view::npos) return r;
    if (GameObject* g = r->FindPath(path.substr(slash + 1))) return g;
  }
  if (slash != std::string_view::npos) return nullptr;
  for (GameObject* r : roots_)
    if (!r->destroyed_)
      if (GameObject* g = r->FindChild(path)) return g;
  return nullptr;
}

// ---- layers ---------------------------------------------------------------------------

int World::FindLayer(std::string_view name) const {
  for (size_t i = 0; i < layers_.size(); ++i)
    if (layers_[i] == name) return static_cast<int>(i);
  return -1;
}

int World::LayerFromName(std::string_view name) {
  int i = FindLayer(name);
  if (i >= 0) return i;
  if (layers_.size() >= 32) {
    Log().error("no room for layer '{}'", name);
    return -1;
  }
  layers_.emplace_back(name);
  return static_cast<int>(layers_.size() - 1);
}

std::string World::LayerName(int layer) const {
  return layer >= 0 && layer < static_cast<int>(layers_.size()) ? layers_[layer] : std::string();
}

uint32_t World::LayerMask(std::initializer_list<std::string_view> names) {
  uint32_t m = 0;
  for (auto n : names) {
    int l = LayerFromName(n);
    if (l >= 0) m |= 1u << l;
  }
  return m;
}

// ---- the frame ------------------------------------------------------------------------

void World::Step(float unscaledDt) {
  if (onInput) onInput();
  for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->FrameStart();
  float dt = std::min(unscaledDt * clock_.timeScale, clock_.maximumDeltaTime);
  clock_.unscaledDeltaTime_ = unscaledDt;
  clock_.unscaledTime_ += unscaledDt;
  clock_.deltaTime_ = dt;
  clock_.time_ += dt;
  ++clock_.frameCount_;

  RunStarts();
  clock_.accumulator_ += dt;
  if (clock_.timeScale > 0.0f && clock_.fixedDeltaTime > 0.0f) {
    // Small tolerance so that a frame time equal to the step gives exactly one step.
    while (clock_.accumulator_ + 1e-7 >= clock_.fixedDeltaTime) {
      clock_.accumulator_ -= clock_.fixedDeltaTime;
      clock_.fixedTime_ += clock_.fixedDeltaTime;
      ++clock_.fixedSteps_;
      clock_.inFixed_ = true;
      RunHook(0, [](Component* c) { c->FixedUpdate(); });
      // Index loops: a system may add another (a scene load makes the physics world).
      auto stepSystems = [&] {
        for (size_t i = 0; i < systemOrder_.size(); ++i)
          systemOrder_[i]->FixedStep(clock_.fixedDeltaTime);
      };
      if (profileSystems) {
        auto t0 = std::chrono::steady_clock::now();
        stepSystems();
        systemStepSeconds_ +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      } else {
        stepSystems();
      }
      clock_.inFixed_ = false;
    }
  }
  RunStarts();
  RunHook(1, [](Component* c) { c->Update(); });
  RunTimedCalls();
  RunTasks();
  RunHook(2, [](Component* c) { c->LateUpdate(); });
  FlushDestroyQueue();
  for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->FrameEnd();
  if (onRender) onRender();
}

// ---- timed calls ----------------------------------------------------------------------

void World::ScheduleInvoke(Component* c, std::string_view method, float delay, float rate) {
  if (!c || c->destroyed_) return;
  if (!c->type()->FindMethod(method)) {
    Log().error("{} has no method '{}' to call by name", c->type()->name, method);
    return;
  }
  invokes_.push_back({c->lifeToken(), c, std::string(method), clock_.time_ + delay,
                      rate > 0.0f ? rate : -1.0f, invokeSeq_++});
}

void World::CancelInvokes(const Component* c, std::string_view method) {
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                [&](const Invocation& i) {
                                  return i.owner == c && (method.empty() || i.method == method);
                                }),
                 invokes_.end());
}

bool World::HasInvoke(const Component* c, std::string_view method) const {
  for (auto& i : invokes_)
    if (i.owner == c && (method.empty() || i.method == method)) return true;
  return false;
}

void World::RunTimedCalls() {
  // Each pending call fires at most once per frame, earliest first, ties in order of
  // scheduling. A call may cancel or schedule others.
  uint64_t horizon = invokeSeq_;
  std::vector<uint64_t> fired;
  for (;;) {
    Invocation* next = nullptr;
    for (auto& i : invokes_) {
      if (i.due > clock_.time_ + 1e-6 || i.seq >= horizon) continue;
      if (std::find(fired.begin(), fired.end(), i.seq) != fired.end()) continue;
      if (!next || i.due < next->due || (i.due == next->due && i.seq < next->seq)) next = &i;
    }
    if (!next) break;
    fired.push_back(next->seq);
    Invocation call = *next;
    if (call.rate > 0.0f) {
      next->due += call.rate;
    } else {
      invokes_.erase(invokes_.begin() + (next - invokes_.data()));
    }
    if (call.life.expired()) continue;
    const MethodInfo* m = call.owner->type()->FindMethod(call.method);
    if (m) m->call(*call.owner, Json::array());
  }
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                [](const Invocation& i) { return i.life.expired(); }),
                 invokes_.end());
}

// ---- tasks ----------------------------------------------------------------------------

void World::StartTask(Component* owner, Task task) {
  if (!task.valid()) return;
  task.Tick();
  if (task.done()) return;
  tasks_.push_back({owner ? owner->lifeToken() : std::weak_ptr<void>(), owner, std::move(task)});
}

void World::StopTasks(const Component* owner) {
  tasks_.remove_if([&](const RunningTask& t) { return t.owner == owner; });
}

void World::RunTasks() {
  // Tasks started during this pass wait for the next frame.
  size_t n = tasks_.size();
  auto it = tasks_.begin();
  for (size_t i = 0; i < n && it != tasks_.end(); ++i) {
    RunningTask& t = *it;
    bool gone = t.owner && (t.life.expired() || !t.owner->gameObject()->activeInHierarchy());
    if (gone || !t.task.Tick())
      it = tasks_.erase(it);
    else
      ++it;
  }
}

}  // namespace tz
