// The world: every scene object, the clock, the frame loop, timed calls, tasks, layers,
// named assets and the engine systems (physics, audio...) that hook into the loop.
#pragma once
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/AssetTable.h"
#include "engine/core/Clock.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/System.h"
#include "engine/core/Task.h"

namespace tz {

struct Asset;

class World {
 public:
  explicit World(uint64_t seed = 1);
  ~World();
  // For a process that ends right after: stops the tasks, the timed calls and the systems
  // (which may hold threads, devices and sockets) as the destructor would, and leaves the
  // objects and components unfreed, still reachable, for the process's end to take back. A
  // large pooled scene takes tens of milliseconds to free object by object.
  static void EndWithProcess(std::unique_ptr<World> world);
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  Random& random() { return random_; }
  AssetTable& assets() { return assets_; }

  // ---- objects ---------------------------------------------------------------------
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // A copy of `tmpl` with its whole subtree and every component; references between
  // objects inside the copied tree point at the copies.
  GameObject* Clone(const GameObject* tmpl, GameObject* parent = nullptr);
  // Destroyed at the end of the frame (the object and its subtree).
  void Destroy(GameObject* obj);
  // Destroyed at the end of the frame in which `delay` seconds of game time have passed. An
  // object destroyed before then is simply forgotten.
  void Destroy(GameObject* obj, float delay);
  void DestroyImmediate(GameObject* obj);
  // Removes one component from its object at the end of the frame; at once it is switched off
  // and no longer found by GetComponent.
  void DestroyComponent(Component* c);
  const std::vector<GameObject*>& roots() const { return roots_; }
  // The first component of type T (a class or an interface it implements), depth first from
  // each root in order, an object's own components before its children's; switched-off objects
  // are searched, destroyed ones are not. For the few links a scene does not author.
  template <class T>
  T* FindComponent() const {
    for (GameObject* r : roots_)
      if (T* c = FindComponentIn<T>(r)) return c;
    return nullptr;
  }
  template <class T>
  static T* FindComponentIn(GameObject* g) {
    if (!g || g->destroyed()) return nullptr;
    if (T* c = g->GetComponent<T>()) return c;
    for (GameObject* ch : g->children())
      if (T* c = FindComponentIn<T>(ch)) return c;
    return nullptr;
  }
  // The components of a type that lists its instances (TypeBuilder::ListInstances), destroyed
  // ones left out, in the order a walk of the roots and their subtrees would meet them
  // (switched-off objects included); without walking the tree. Empty for other types.
  std::vector<Component*> InstancesInTreeOrder(const TypeInfo& type) const;
  // The same components in the order they were made, destroyed ones still in.
  const std::vector<Component*>& Instances(const TypeInfo& type) const;
  template <class T>
  std::vector<T*> InstancesInTreeOrder() const {
    std::vector<T*> out;
    for (Component* c : InstancesInTreeOrder(T::StaticType())) out.push_back(static_cast<T*>(c));
    return out;
  }
  GameObject* Find(std::string_view pathOrName) const;  // "A/B/C" from a root, or any name
  size_t liveObjectCount() const { return objects_.size(); }
  // The watched objects (GameObject::setChangesWatched) whose transform, parent or layer
  // changed since the last call, each once, in the order of their first change; the list
  // starts again empty. For the one system that mirrors placements (the physics), so that it
  // re-reads what moved instead of every object it holds.
  void TakeChangedObjects(std::vector<GameObject*>& out);
  // Grows whenever what a search by name below an object may find changes: an object made,
  // re-parented, renamed or destroyed. Lookups by name (bones of an animation) are kept
  // while it stays the same.
  uint64_t hierarchyVersion() const { return hierarchyVersion_; }
  void NoteHierarchyChange() { ++hierarchyVersion_; }

  // ---- layers ----------------------------------------------------------------------
  int LayerFromName(std::string_view name);  // adds the layer on first use; -1 when full
  int FindLayer(std::string_view name) const;
  std::string LayerName(int layer) const;
  uint32_t LayerMask(std::initializer_list<std::string_view> names);

  // ---- systems ---------------------------------------------------------------------
  template <class S>
  S* GetSystem() const {
    auto it = systems_.find(std::type_index(typeid(S)));
    return it == systems_.end() ? nullptr : static_cast<S*>(it->second.get());
  }
  template <class S>
  S* AddSystem(std::unique_ptr<S> s) {
    S* raw = s.get();
    systems_[std::type_index(typeid(S))] = std::move(s);
    systemOrder_.push_back(raw);
    return raw;
  }

  // ---- the frame -------------------------------------------------------------------
  // Input hook, systems' FrameStart, then fixed steps (FixedUpdate, systems' FixedStep) as many as
  // owed, Update, timed calls and tasks, LateUpdate, the destroy queue, the render hook.
  void Step(float unscaledDt);
  std::function<void()> onInput;
  std::function<void()> onRender;
  // When set, the wall time spent in the systems' fixed steps (the physics step and its
  // contact events) is summed, so a benchmark can split a frame's cost into game logic and
  // physics.
  bool profileSystems = false;
  double systemStepSeconds() const { return systemStepSeconds_; }

  // ---- timed calls -----------------------------------------------------------------
  void ScheduleInvoke(Component* c, std::string_view method, float delay, float rate);
  void CancelInvokes(const Component* c, std::string_view method = {});
  bool HasInvoke(const Component* c, std::string_view method) const;

  // ---- tasks -----------------------------------------------------------------------
  // Starts a task owned by `owner`: it runs at once until its first wait, and is dropped
  // when the owner is destroyed or its object is switched off.
  void StartTask(Component* owner, Task task);
  void StopTasks(const Component* owner);
  size_t taskCount() const { return tasks_.size(); }

  // ---- lifecycle helpers used by GameObject ----------------------------------------
  void RegisterComponent(Component* c);
  void RunActivation(GameObject* root);  // Awake/OnEnable/OnDisable after a change

 private:
  friend class GameObject;
  friend class SceneManager;
  struct Invocation {
    std::weak_ptr<void> life;
    Component* owner;
    std::string method;
    double due;
    float rate;  // < 0: once
    uint64_t seq;
  };
  struct RunningTask {
    std::weak_ptr<void> life;
    Component* owner;
    Task task;
  };
  void StopSystems();
  void RunTimedCalls();
  void RunTasks();
  void FlushDestroyQueue();
  void ReleaseObject(GameObject* g);
  using CloneMap = std::vector<std::pair<const GameObject*, GameObject*>>;  // original, copy
  void CloneInto(const GameObject* src, GameObject* dst, CloneMap& map,
                 std::vector<std::pair<const Component*, Component*>>& comps);

  Clock clock_;
  Random random_;
  AssetTable assets_;
  // Every object, each at the slot it knows (GameObject::slot_): a release moves the last one
  // into the freed slot. Released objects are freed when the outermost flush of the destroy
  // queue ends, so a flush (and a hook it runs) may still look at one it released.
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<std::unique_ptr<GameObject>> released_;
  int flushDepth_ = 0;
  std::vector<GameObject*> roots_;
  // Per type that lists its instances: its components, in creation order; and the last
  // tree order worked out for it (destroyed ones still in). Objects and components are only
  // ever appended to their lists or taken out of them, which keeps the order of the others,
  // so the order holds until one of the type is added (`added`) or an object holding one
  // moves to another parent (`moved`); one freed since (`removed`) is filtered out.
  std::unordered_map<const TypeInfo*, std::vector<Component*>> instances_;
  struct TreeOrder {
    bool added = true;
    bool moved = false;
    bool removed = false;
    std::vector<Component*> sorted;
  };
  mutable std::unordered_map<const TypeInfo*, TreeOrder> treeOrder_;
  // The frame passes walk only these: per hook (FixedUpdate, Update, LateUpdate) the live,
  // started components whose type may have it, in creation order. A pooled city of tens of
  // thousands of switched-off objects costs the passes nothing. Components that come live
  // during a pass join before the next one; ones that go are dropped as a pass meets them.
  std::vector<Component*> hooks_[3];
  std::vector<Component*> hookAdds_[3];
  std::vector<Component*> startQueue_;             // live components waiting for their Start
  std::vector<Component*>* startBatch_ = nullptr;  // the batch RunStarts is walking
  uint64_t nextComponentSeq_ = 1;
  static bool BySeq(const Component* a, const Component* b);
  void BecameLive(Component* c);
  void ListHooks(Component* c);
  void MergeHookAdds(int hook);
  template <class F>
  void RunHook(int hook, F call);
  void RunStarts();
  void ForgetComponent(Component* c);  // before it is freed: out of every run list
  // RunActivation's walk. Each object's children are copied before they are walked (a hook
  // may change them) into a buffer of a stack kept across calls, so that switching a large
  // segment on or off allocates nothing once the buffers have grown; a hook that starts
  // another walk takes the buffers above the ones in use.
  void ActivationWalk(GameObject* g, bool parentActive);
  std::vector<std::unique_ptr<std::vector<GameObject*>>> activationKids_;
  size_t activationTop_ = 0;
  std::vector<Component*> SortInTreeOrder(const std::vector<Component*>& list) const;
  // An object moved to another parent: the tree orders of the types in its subtree are
  // worked out again when next asked for.
  void NoteMovedSubtree(const GameObject* root);
  friend class Transform;
  std::vector<GameObject*> changed_;  // see TakeChangedObjects
  uint64_t transformStamps_ = 0;      // changes of its objects' transforms (Transform::Stamp)
  // Every object by its name: Find by a plain name looks at the objects of that name instead of
  // walking the whole tree. Each object knows its place in its name's list
  // (GameObject::nameSlot_), so naming or destroying one of many objects of the same name (a
  // large prefab's children) costs the same as one alone.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::vector<GameObject*>, NameHash, std::equal_to<>> names_;
  void Name(GameObject* g);
  void Unname(GameObject* g);
  uint64_t hierarchyVersion_ = 0;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  struct LateDestroy {
    GameObject* obj;  // live: a released object's entries leave with it
    double due;
  };
  std::vector<LateDestroy> lateDestroys_;
  std::vector<std::string> layers_;
  double systemStepSeconds_ = 0.0;
  std::map<std::type_index, std::unique_ptr<System>> systems_;
  std::vector<System*> systemOrder_;
  std::vector<Invocation> invokes_;
  uint64_t invokeSeq_ = 0;
  uint64_t nextObjectId_ = 1;
  std::list<RunningTask> tasks_;  // stable addresses: a task may start another
};

}  // namespace tz
