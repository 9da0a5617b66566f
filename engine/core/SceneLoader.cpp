/*
 * Turns scene and prefab JSON into live objects in two passes. Build creates an object, applies
 * its settings and components, then recurses into children and named prefabs; plain values and
 * assets are set at once, while object references are queued in pending_. Finish resolves that
 * queue once the whole tree exists, and only then does RunActivation start the objects. Problems
 * are appended to errors_ and building mostly carries on, so one load can report several. file_
 * names the file being built for those messages, and readThisLoad_ shares parsed files within a
 * load.
 */
#include "engine/core/SceneLoader.h"

#include <cmath>
#include <limits>
#include <sstream>

#include "engine/core/ContentFile.h"
#include "engine/core/ContentJson.h"
#include "engine/core/Log.h"
#include "engine/core/ParsedJsonCache.h"
#include "engine/core/PrefabPrefetch.h"

namespace tz {

namespace {

// A short form of a wrong value for a message: long values are cut.
std::string Shown(const Json& j) {
  std::string text = j.dump();
  // A text of 41 characters or more becomes its first 37 plus three dots, so the result is never
  // longer than 40.
  return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

// True for [x, y, z] of finite numbers that fit a float.
bool IsVec3(const Json& j) {
  // The numbers are compared as doubles against the float limit, so 1e39 is refused here although
  // it is a finite double. Build relies on this check when it later converts the same arrays to
  // Vec3.
  if (!j.is_array() || j.size() != 3) return false;
  for (const Json& e : j)
    if (!e.is_number() || !std::isfinite(e.get<double>()) ||
        std::fabs(e.get<double>()) > std::numeric_limits<float>::max())
      return false;
  return true;
}

}  // namespace

// Tries dir_ first and then the folders of more_ in order, so the first folder holding the file
// wins. `path` ends as the place the text came from; when no folder has it, it stays the path
// under dir_, which is the one the error names.
std::optional<std::string> SceneLoader::ReadText(const std::string& relPath, std::string& path) {
  path = ContentPath(dir_, relPath);
  std::optional<std::string> text = ReadContentFile(dir_, relPath);
  for (size_t i = 0; !text && i < more_.size(); ++i) {
    text = ReadContentFile(more_[i], relPath);
    if (text) path = ContentPath(more_[i], relPath);
  }
  if (!text) errors_.push_back(path + ": cannot be read");
  return text;
}

std::optional<Json> SceneLoader::ReadJson(const std::string& relPath) {
  std::string path;
  std::optional<std::string> text = ReadText(relPath, path);
  if (!text) return std::nullopt;
  std::string why;
  Json j = ParseContentJson(*text, why);
  if (j.is_discarded()) {
    errors_.push_back(path + ": " + why);
    return std::nullopt;
  }
  return j;
}

// The result is shared and read-only: prefab instances and "$include" fields naming one file get
// the same JSON, so nothing may write through it.
std::shared_ptr<const Json> SceneLoader::ReadShared(const std::string& relPath) {
  // Within one load a file is read once: a segment with thirty coins reads the coin once.
  if (auto it = readThisLoad_.find(relPath); it != readThisLoad_.end()) return it->second;
  std::string path;
  std::optional<std::string> text = ReadText(relPath, path);
  if (!text) return nullptr;
  std::string why;
  std::shared_ptr<const Json> j = ParsedJsonCache::Get().Parse(path, std::move(*text), &why);
  if (!j) errors_.push_back(path + ": " + why);
  // A null from a failed parse is stored too, so a broken prefab used thirty times is reported
  // once and later requests get the null quietly. An unreadable file returns earlier and is not
  // remembered.
  readThisLoad_.emplace(relPath, j);
  return j;
}

std::string SceneLoader::ErrorText() const {
  std::string s;
  for (auto& e : errors_) s += e + "\n";
  return s;
}

// Drops the first character without looking at it, so the caller must have checked for the '@'.
// "@./Body/Hand" is looked up from the root of the file that wrote it, while "@Level/Door" is
// searched for in the whole world.
GameObject* SceneLoader::ResolvePath(World& world, const std::string& ref, GameObject* fileRoot) {
  std::string path = ref.substr(1);
  if (path.rfind("./", 0) == 0 || path == ".") return fileRoot ? fileRoot->FindPath(path) : nullptr;
  return world.Find(path);
}

// A field value {"$include": "clips/hero.json"} is the JSON of that file, relative to the
// content folder. Large shared data (clip sets) lives in files of its own this way. The path
// stays inside the content folder.
std::shared_ptr<const Json> SceneLoader::ReadInclude(const Json& path, const std::string& where) {
  if (!path.is_string() || path.get_ref<const std::string&>().empty()) {
    errors_.push_back(where + ": \"$include\" names a file of the content folder");
    return nullptr;
  }
  const std::string& rel = path.get_ref<const std::string&>();
  bool outside = rel.front() == '/' || rel.find('\\') != std::string::npos;
  // Compares whole segments between slashes: "clips/../x.json" is refused because its second
  // segment is "..", but "clips/a..b.json" passes. After the last segment `start` becomes size +
  // 1, which ends the loop.
  for (size_t start = 0; !outside && start <= rel.size();) {
    size_t end = rel.find('/', start);
    if (end == std::string::npos) end = rel.size();
    if (rel.compare(start, end - start, "..") == 0) outside = true;
    start = end + 1;
  }
  if (outside) {
    errors_.push_back(where + ": \"$include\" path '" + rel + "' leaves the content folder");
    return nullptr;
  }
  return ReadShared(rel);
}

std::string SceneLoader::Where(const GameObject* g) const {
  return file_ + ": '" + g->name() + "'";
}

// Adds or updates one component from its JSON entry. It runs first for a prefab's own entries and
// again for those of the entry that uses the prefab, so the second run overrides only the fields
// it names.
void SceneLoader::ApplyComponent(World& world, GameObject* g, const Json& entry,
                                 GameObject* fileRoot) {
  auto typeIt = entry.is_object() ? entry.find("type") : entry.end();
  if (!entry.is_object() || typeIt == entry.end() || !typeIt->is_string()) {
    errors_.push_back(Where(g) + ": a component needs a \"type\"");
    return;
  }
  const std::string& typeName = typeIt->get_ref<const std::string&>();
  Component* c = g->GetComponentByName(typeName);
  // A component whose type has exactly this name is reused, which is what lets an entry adjust a
  // prefab's component instead of adding a second one. The name comparison turns down a found
  // component of another type.
  if (!c || c->type()->name != typeName) c = g->AddComponentByName(typeName);
  if (!c) {
    errors_.push_back(Where(g) + ": unknown component type '" + typeName + "'");
    return;
  }
  const TypeInfo* t = c->type();
  for (auto& [key, authored] : entry.items()) {
    if (key == "type") continue;
    const Json* valuePtr = &authored;
    // Holds the included JSON alive while `value` refers into it, so it must be declared outside
    // the block below.
    std::shared_ptr<const Json> included;
    // Only an object whose single key is "$include" is replaced; with a second key beside it, the
    // object is passed on as an ordinary value.
    if (authored.is_object() && authored.size() == 1 && authored.contains("$include")) {
      included = ReadInclude(authored["$include"], Where(g) + ": field '" + key + "'");
      if (!included) continue;
      valuePtr = included.get();
    }
    const Json& value = *valuePtr;
    if (key == "enabled") {
      if (value.is_boolean()) c->setEnabled(value.get<bool>());
      continue;
    }
    const FieldInfo* f = t->FindField(key);
    // Where the field stands, for messages and the references resolved later (made only
    // then: most fields are plain values set without a word).
    const std::string& fieldName = key;  // a lambda may not capture a structured binding
    auto at = [&] { return Where(g) + " " + typeName + "." + fieldName; };
    if (!f) {
      errors_.push_back(at() + ": unknown field");
      continue;
    }
    switch (f->kind) {
      case FieldKind::Value:
        if (!f->set(*c, value))
          errors_.push_back(at() + ": value " + value.dump() + " does not fit");
        break;
      case FieldKind::AssetRef:
        f->setAsset(*c, world, value);
        // A misspelt clip name would otherwise leave the field empty without a word.
        if (value.is_string() && f->get(*c).is_null())
          Log().warn("{}: no asset named '{}'", at(), value.get<std::string>());
        break;
      case FieldKind::AssetRefList: {
        if (!value.is_array()) {
          errors_.push_back(at() + ": a list of assets is an array of names");
          break;
        }
        f->setAsset(*c, world, value);
        Json got = f->get(*c);
        // The two arrays can be walked by one index because setAsset keeps a null for an unknown
        // name: ["a", "typo", "c"] reads back as ["a", null, "c"], and the warning names "typo".
        for (size_t i = 0; i < value.size(); ++i)
          if (value[i].is_string() && got[i].is_null())
            Log().warn("{}: no asset named '{}'", at(), value[i].get<std::string>());
        break;
      }
      default:
        // ObjectRef, ComponentRef and ObjectRefList wait, since their target may be built later in
        // the file. The root and the message text are taken now because file_ will have moved on
        // when ResolveRefs runs.
        pending_.push_back({c, f, value, fileRoot, at()});
    }
  }
  // The check runs before references are resolved, so it can judge values and assets but not the
  // references this entry sets. It also runs once per entry, so a prefab's values are checked
  // before an instance overrides them.
  if (t->check) {
    std::string wrong = t->check(*c);
    if (!wrong.empty()) errors_.push_back(Where(g) + " " + typeName + ": " + wrong);
  }
}

// Makes one entry's object with its subtree and returns it, or null if the entry itself could not
// be built. Each created object is added to `built` once, by the call that creates it, so a prefab
// instance is recorded by the inner call. `depth` counts prefab nesting only: children pass it on
// unchanged.
GameObject* SceneLoader::Build(World& world, const Json& entryIn, GameObject* parent,
                               GameObject* fileRoot, std::vector<GameObject*>& built, int depth) {
  // Once the object limit is hit, the remaining calls of this load return here, so the recursion
  // unwinds and the error is reported once.
  if (tooMany_) return nullptr;
  if (depth > 32) {
    errors_.push_back(file_ + ": prefabs nest too deeply");
    return nullptr;
  }
  if (!entryIn.is_object()) {
    errors_.push_back(file_ + ": an object entry must be a JSON object");
    return nullptr;
  }
  // The entry's settings, found in one pass over its keys (tens of thousands of entries make
  // a pooled scene, each asked for nine keys a few times).
  const Json *prefabJ = nullptr, *nameJ = nullptr, *activeJ = nullptr, *layerJ = nullptr,
             *positionJ = nullptr, *rotationJ = nullptr, *scaleJ = nullptr, *componentsJ = nullptr,
             *childrenJ = nullptr;
  for (auto it = entryIn.begin(); it != entryIn.end(); ++it) {
    const std::string& key = it.key();
    const Json* value = &*it;
    if (key == "name")
      nameJ = value;
    else if (key == "components")
      componentsJ = value;
    else if (key == "children")
      childrenJ = value;
    else if (key == "position")
      positionJ = value;
    else if (key == "prefab")
      prefabJ = value;
    else if (key == "rotation")
      rotationJ = value;
    else if (key == "scale")
      scaleJ = value;
    else if (key == "layer")
      layerJ = value;
    else if (key == "active")
      activeJ = value;
  }
  // Every setting of the entry has its JSON kind; a wrong one is named with its value.
  auto wrong = [&](const char* key, const Json& value, const char* what) {
    std::string named = file_;
    if (nameJ && nameJ->is_string()) named += ": '" + nameJ->get<std::string>() + "'";
    errors_.push_back(named + ": \"" + key + "\" is " + what + ", not " + Shown(value));
    return false;
  };
  // The settings are checked before anything is created, so a bad entry reports each wrong setting
  // and leaves no half-made object behind.
  bool kindsOk = true;
  if (prefabJ && (!prefabJ->is_string() || prefabJ->get_ref<const std::string&>().empty()))
    kindsOk = wrong("prefab", *prefabJ, "the name of a prefab");
  if (nameJ && !nameJ->is_string()) kindsOk = wrong("name", *nameJ, "a text");
  if (activeJ && !activeJ->is_boolean()) kindsOk = wrong("active", *activeJ, "true or false");
  if (layerJ && !layerJ->is_string()) kindsOk = wrong("layer", *layerJ, "the name of a layer");
  for (auto [key, value] : {std::pair{"position", positionJ}, std::pair{"rotation", rotationJ},
                            std::pair{"scale", scaleJ}})
    if (value && !IsVec3(*value)) kindsOk = wrong(key, *value, "[x, y, z] of finite numbers");
  for (auto [key, value] : {std::pair{"components", componentsJ}, std::pair{"children", childrenJ}})
    if (value && !value->is_array()) kindsOk = wrong(key, *value, "an array");
  if (!kindsOk) return nullptr;
  if (built.size() >= kMaxObjectsPerLoad) {
    // A prefab that holds itself more than once grows by a factor at every level: the depth
    // limit alone would let it make billions of objects.
    errors_.push_back(file_ + ": more than " + std::to_string(kMaxObjectsPerLoad) +
                      " objects in one load (does a prefab contain itself?)");
    tooMany_ = true;
    return nullptr;
  }
  GameObject* g = nullptr;
  if (prefabJ) {
    std::string prefab = prefabJ->get<std::string>();
    std::shared_ptr<const Json> pj = ReadShared("prefabs/" + prefab + ".json");
    if (!pj) return nullptr;
    std::string saved = file_;
    // Messages from inside the prefab must name its file, so file_ is switched for the inner call
    // and restored before the null check. The inner call gets a null fileRoot, which makes "@./"
    // inside the prefab start at the prefab's own root.
    file_ = "prefabs/" + prefab + ".json";
    g = Build(world, *pj, parent, nullptr, built, depth + 1);
    file_ = saved;
    if (!g) return nullptr;
  } else {
    g = world.CreateObject(nameJ ? nameJ->get<std::string>() : std::string("Object"), parent);
    // Stays set until Finish clears it, after the references are resolved.
    g->constructing_ = true;
    built.push_back(g);
  }
  // The outermost object of a file becomes its root. For a prefab used as a child, the outer root
  // is kept, so "@./" in the entry's overrides refers to the file that wrote them, not to the
  // prefab.
  if (!fileRoot) fileRoot = g;
  // A prefab's instance takes the entry's name (the object made above already has it).
  if (nameJ && prefabJ) g->setName(nameJ->get<std::string>());
  if (activeJ) g->activeSelf_ = activeJ->get<bool>();
  if (layerJ) {
    int l = world.LayerFromName(layerJ->get<std::string>());
    if (l >= 0)
      g->setLayer(l);
    else
      errors_.push_back(Where(g) + ": no room for layer '" + layerJ->get<std::string>() + "'");
  }
  Vec3 v;
  if (positionJ && JsonValue<Vec3>::From(*positionJ, v)) g->transform().setLocalPosition(v);
  if (rotationJ && JsonValue<Vec3>::From(*rotationJ, v)) g->transform().setLocalEulerAngles(v);
  if (scaleJ && JsonValue<Vec3>::From(*scaleJ, v)) g->transform().setLocalScale(v);
  if (componentsJ)
    for (auto& cs : *componentsJ) ApplyComponent(world, g, cs, fileRoot);
  if (childrenJ)
    for (auto& ch : *childrenJ) {
      // Children share this file's root. A child that fails has already recorded its error, so its
      // null result is dropped and its siblings are still built.
      GameObject* before = fileRoot;
      Build(world, ch, g, before, built, depth);
    }
  return g;
}

// Works through the queue in the order it was filled. A prefab's references come before those of
// the entry using it, so when both set one field the later write, the override, stands.
void SceneLoader::ResolveRefs(World& world) {
  for (auto& p : pending_) {
    auto one = [&](const Json& v) -> GameObject* {
      if (v.is_null()) return nullptr;
      if (!v.is_string() || v.get<std::string>().empty() || v.get<std::string>()[0] != '@') {
        errors_.push_back(p.where + ": a reference is written \"@path\"");
        return nullptr;
      }
      GameObject* g = ResolvePath(world, v.get<std::string>(), p.fileRoot);
      if (!g) errors_.push_back(p.where + ": nothing at " + v.get<std::string>());
      return g;
    };
    if (p.field->kind == FieldKind::ObjectRefList) {
      // setObject appends to a list, so it is emptied first; otherwise an instance's list would be
      // added to the prefab's. A reference that fails is still appended as null, which keeps the
      // indexes those of the file.
      p.field->clearList(*p.comp);
      if (!p.value.is_array()) {
        errors_.push_back(p.where + ": a list of references is an array");
        continue;
      }
      for (auto& v : p.value) p.field->setObject(*p.comp, one(v));
    } else {
      GameObject* g = one(p.value);
      // Null is stored as well, so a JSON null in an entry clears a reference its prefab had set.
      p.field->setObject(*p.comp, g);
      // For a component field, setObject looks the component up on the object and stores null if
      // it has none. Reading the field back tells that case from a path that found nothing,
      // already reported by `one`.
      if (g && p.field->kind == FieldKind::ComponentRef && !p.field->getObject(*p.comp, 0))
        errors_.push_back(p.where + ": " + p.value.get<std::string>() +
                          " has no component of the field's type");
    }
  }
  pending_.clear();
}

// Must run after the last Build of a load and before activation, so that components start with
// their references filled in. `root` is only handed back.
GameObject* SceneLoader::Finish(World& world, GameObject* root, std::vector<GameObject*>& built) {
  ResolveRefs(world);
  for (GameObject* g : built) g->constructing_ = false;
  return root;
}

GameObject* SceneLoader::Instantiate(World& world, const Json& entry, GameObject* parent) {
  std::vector<GameObject*> built;
  file_ = "(object)";
  tooMany_ = false;
  readThisLoad_.clear();
  GameObject* g = Build(world, entry, parent, nullptr, built, 0);
  Finish(world, g, built);
  // The objects built in this call all hang under `g`, so destroying it removes the partial tree,
  // and it goes before any activation has run.
  if (g && tooMany_) {
    // What was made before the limit is of no use.
    world.Destroy(g);
    return nullptr;
  }
  if (g) world.RunActivation(g);
  return g;
}

GameObject* SceneLoader::InstantiatePrefab(World& world, std::string_view prefab,
                                           GameObject* parent) {
  // The one-key entry sends a prefab through the same path as a scene's objects. It gives no
  // "name", so the instance keeps the name its prefab file gives.
  return Instantiate(world, Json{{"prefab", std::string(prefab)}}, parent);
}

bool SceneLoader::LoadScene(World& world, std::string_view name) {
  auto j = ReadJson("scenes/" + std::string(name) + ".json");
  if (!j) return false;
  return LoadSceneFrom(world, name, *j);
}

// Returns true only if this call added no error; older ones in errors_ do not count. After false,
// objects may still have been built and activated, as a bad entry does not stop the others.
bool SceneLoader::LoadSceneFrom(World& world, std::string_view name, const Json& scene) {
  size_t before = errors_.size();
  file_ = "scenes/" + std::string(name) + ".json";
  // Must come before the prefetch, which fills this same map for the build.
  readThisLoad_.clear();
  const Json* j = &scene;
  if (!j->is_object()) {
    errors_.push_back(file_ + ": a scene file is a JSON object");
    return false;
  }
  for (const char* key : {"layers", "objects"})
    if (j->contains(key) && !(*j)[key].is_array()) {
      errors_.push_back(file_ + ": \"" + key + "\" is an array, not " + Shown((*j)[key]));
      return false;
    }
  // The prefabs the scene names are parsed side by side first; the build below finds them.
  std::vector<std::string> folders{dir_};
  folders.insert(folders.end(), more_.begin(), more_.end());
  PrefabPrefetch::Run(folders, scene, kPrefetchThreads, &readThisLoad_);
  if (j->contains("layers"))
    for (auto& l : (*j)["layers"]) {
      if (!l.is_string()) {
        errors_.push_back(file_ + ": a layer is named by a text, not " + Shown(l));
        return false;
      }
      // The result is unused: the call is made for its effect on the world, ahead of any layer
      // named by an object.
      world.LayerFromName(l.get<std::string>());
    }
  // One list serves the whole scene, so the object limit applies to the sum of its top-level
  // entries, not to each.
  std::vector<GameObject*> built;
  std::vector<GameObject*> roots;
  tooMany_ = false;
  if (j->contains("objects"))
    for (auto& o : (*j)["objects"]) {
      file_ = "scenes/" + std::string(name) + ".json";
      if (GameObject* g = Build(world, o, nullptr, nullptr, built, 0)) roots.push_back(g);
    }
  // Called once after the last top-level entry, so an object may refer to one that stands later in
  // the file.
  Finish(world, nullptr, built);
  // Awake and OnEnable only once every object of the scene exists.
  for (GameObject* g : roots) world.RunActivation(g);
  return errors_.size() == before;
}

}  // namespace tz
