// Scenes loaded from data and kept or replaced. One scene is current; loading another
// replaces it at the end of the frame that asked, after the destroy queue: every root object
// not marked to survive scene loads goes (with its subtree), then the new scene file is
// built. Objects marked with DontDestroyOnLoad (a pool built while a loading scene runs, for
// instance) live on into every later scene.
//   tz::SceneManager::Of(world).LoadScene("main");   // replaced when this frame ends
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace tz {

class SceneManager : public System {
 public:
  // Tells whether an object goes with the scene being replaced.
  using DiesPredicate = std::function<bool(const GameObject*)>;

  // The world's scene manager (made on first use, reading scenes from `contentDir()`).
  static SceneManager& Of(World& world);

  explicit SceneManager(World& world) : world_(world) {}

  // Folder holding scenes/NAME.json and prefabs/NAME.json.
  void SetContentDir(std::string dir) { contentDir_ = std::move(dir); }
  const std::string& contentDir() const { return contentDir_; }
  // Another folder searched after the content folder (test fixture scenes).
  void AddContentFolder(std::string dir) { extraDirs_.push_back(std::move(dir)); }

  // Builds scene NAME now, beside whatever exists (the first scene of a run). False, with
  // lastError(), when the file cannot be read or has errors.
  bool LoadSceneNow(std::string_view name);
  // Asks for scene NAME to replace the current one at the end of this frame. A later request
  // in the same frame wins. A scene that cannot be read leaves the current one in place.
  void LoadScene(std::string_view name);
  bool loadPending() const { return !pending_.empty(); }
  const std::string& pendingScene() const { return pending_; }

  // Marks an object to outlive scene replacements. An object inside another is first moved
  // to the top of the hierarchy (keeping its world placement), since only whole trees move
  // from one scene to the next.
  void DontDestroyOnLoad(GameObject* obj);

  const std::string& activeScene() const { return active_; }
  // How many scenes have been built (the first one included).
  int loadCount() const { return loadCount_; }
  // Why the last load failed; empty when it succeeded. The failure of a replacement is kept
  // until the next load so that a frame loop can notice it.
  const std::string& lastError() const { return lastError_; }

  // Called with every scene file before it is built (scene-wide settings such as gravity).
  std::vector<std::function<void(const Json& scene)>> onSceneSettings;
  // Called just before a replacement destroys the old scene's objects: holders of plain
  // pointers outside the scene graph (a registry, caches) drop the ones that are going.
  std::vector<std::function<void(const DiesPredicate& dies)>> onBeforeUnload;
  // Called after a scene has been built (by LoadSceneNow or a replacement).
  std::vector<std::function<void(const std::string& name)>> onSceneLoaded;

  void FrameEnd() override;

 private:
  bool Build(const std::string& name, const Json& scene);
  World& world_;
  std::string contentDir_ = "content";
  std::vector<std::string> extraDirs_;
  std::string active_;
  std::string pending_;
  std::string lastError_;
  int loadCount_ = 0;
};

}  // namespace tz
