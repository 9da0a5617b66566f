// Scenes and prefabs from JSON files in the content folder.
//
// An object is {"name", "prefab"?, "active"?, "layer"?, "position"?, "rotation"? (Euler
// degrees), "scale"?, "components": [{"type": NAME, FIELD: VALUE...}], "children": [...]}.
// With "prefab", content/prefabs/NAME.json is instantiated and the entry's settings
// override it (a component entry of a type the prefab has changes that component).
// A field value "@A/B" names an object by path from the scene's roots, "@./A/B" by path from
// the top object of the same file; assets are named by plain text. A field value
// {"$include": "PATH"} is the JSON of the file PATH of the content folder.
// A scene file is {"layers": [...], "objects": [...]}.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace tz {

class SceneLoader {
 public:
  // The most objects one scene or one instantiated entry may make, prefabs included.
  static constexpr size_t kMaxObjectsPerLoad = 100000;
  // Threads that parse a scene's prefabs before it is built (PrefabPrefetch).
  static constexpr int kPrefetchThreads = 4;

  explicit SceneLoader(std::string contentDir) : dir_(std::move(contentDir)) {}
  const std::string& contentDir() const { return dir_; }
  // Another folder of the same layout, searched after the content folder for files the
  // content folder lacks (test fixtures: their scenes use the content's prefabs).
  void AddFolder(std::string dir) { more_.push_back(std::move(dir)); }

  // content/scenes/NAME.json into the world. False, with errors(), on any problem.
  bool LoadScene(World& world, std::string_view name);
  // The same from a scene file already read (`name` only labels the errors).
  bool LoadSceneFrom(World& world, std::string_view name, const Json& scene);
  GameObject* InstantiatePrefab(World& world, std::string_view prefab, GameObject* parent);
  GameObject* Instantiate(World& world, const Json& entry, GameObject* parent);

  std::optional<Json> ReadJson(const std::string& relPath);
  // The same for files read many times in a process (prefabs, "$include" files): parsed once
  // while their bytes stay the same (ParsedJsonCache), shared, never changed by the loader.
  std::shared_ptr<const Json> ReadShared(const std::string& relPath);
  const std::vector<std::string>& errors() const { return errors_; }
  std::string ErrorText() const;

 private:
  struct PendingRef {
    Component* comp;
    const FieldInfo* field;
    Json value;
    GameObject* fileRoot;
    std::string where;
  };
  GameObject* Build(World& world, const Json& entry, GameObject* parent, GameObject* fileRoot,
                    std::vector<GameObject*>& built, int depth);
  // `g`'s component from `entry`; messages name the current file and `g`.
  void ApplyComponent(World& world, GameObject* g, const Json& entry, GameObject* fileRoot);
  // "FILE: 'NAME'", where an object stands, for messages: made only when one is written (a
  // pooled scene builds tens of thousands of objects without a word).
  std::string Where(const GameObject* g) const;
  std::shared_ptr<const Json> ReadInclude(const Json& path, const std::string& where);
  // The file's bytes from the first folder that has it (`path` says which); an error when none.
  std::optional<std::string> ReadText(const std::string& relPath, std::string& path);
  void ResolveRefs(World& world);
  GameObject* ResolvePath(World& world, const std::string& ref, GameObject* fileRoot);
  GameObject* Finish(World& world, GameObject* root, std::vector<GameObject*>& built);

  std::string dir_;
  std::vector<std::string> more_;
  std::vector<std::string> errors_;
  std::vector<PendingRef> pending_;
  std::string file_;
  // The files ReadShared read since the current load began (a failed read as null).
  std::unordered_map<std::string, std::shared_ptr<const Json>> readThisLoad_;
  // The current load reached kMaxObjectsPerLoad: nothing more is built.
  bool tooMany_ = false;
};

}  // namespace tz
