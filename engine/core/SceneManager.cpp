#include "engine/core/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"

namespace tz {

SceneManager& SceneManager::Of(World& world) {
  if (auto* s = world.GetSystem<SceneManager>()) return *s;
  return *world.AddSystem(std::make_unique<SceneManager>(world));
}

void SceneManager::DontDestroyOnLoad(GameObject* obj) {
  if (!obj || obj->destroyed()) return;
  if (obj->parent()) obj->SetParent(nullptr, true);
  obj->keepOnLoad_ = true;
}

bool SceneManager::Build(const std::string& name, const Json& scene) {
  for (auto& f : onSceneSettings) f(scene);
  SceneLoader loader(contentDir_);
  for (const std::string& d : extraDirs_) loader.AddFolder(d);
  bool ok = loader.LoadSceneFrom(world_, name, scene);
  active_ = name;
  ++loadCount_;
  lastError_ = ok ? std::string() : "scene '" + name + "' has errors:\n" + loader.ErrorText();
  if (!ok) Log().error("{}", lastError_);
  for (auto& f : onSceneLoaded) f(name);
  return ok;
}

bool SceneManager::LoadSceneNow(std::string_view name) {
  SceneLoader reader(contentDir_);
  for (const std::string& d : extraDirs_) reader.AddFolder(d);
  auto j = reader.ReadJson("scenes/" + std::string(name) + ".json");
  if (!j) {
    lastError_ = "unknown scene '" + std::string(name) + "'\n" + reader.ErrorText();
    return false;
  }
  return Build(std::string(name), *j);
}

void SceneManager::LoadScene(std::string_view name) { pending_ = std::string(name); }

void SceneManager::FrameEnd() {
  if (pending_.empty()) return;
  std::string name = std::move(pending_);
  pending_.clear();
  // The new scene is read before anything is destroyed: a missing or damaged file keeps the
  // running scene rather than leaving an empty world.
  SceneLoader reader(contentDir_);
  for (const std::string& d : extraDirs_) reader.AddFolder(d);
  auto j = reader.ReadJson("scenes/" + name + ".json");
  if (!j || !j->is_object()) {
    lastError_ =
        "scene '" + name + "' cannot be loaded; '" + active_ + "' stays\n" + reader.ErrorText();
    Log().error("{}", lastError_);
    return;
  }
  // Kept trees are whole root trees (DontDestroyOnLoad moves an object to the top), so an
  // object goes exactly when its root is not kept.
  DiesPredicate dies = [](const GameObject* g) {
    if (!g) return false;
    while (g->parent()) g = g->parent();
    return !g->keptOnSceneLoad();
  };
  for (auto& f : onBeforeUnload) f(dies);
  std::vector<GameObject*> roots = world_.roots();
  // Marked first, released together: a hook run by one release cannot meet a freed root.
  for (GameObject* r : roots)
    if (!r->keptOnSceneLoad()) world_.Destroy(r);
  world_.FlushDestroyQueue();
  Build(name, *j);
}

}  // namespace tz
