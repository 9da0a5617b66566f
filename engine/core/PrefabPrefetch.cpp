/*
 * Walks the graph of files a scene names, one level at a time. For each level the calling thread
 * reads the files, several threads parse them, and after the join the names found in them form the
 * next level. Threads share only the file list and an atomic index, and the walk ends when a level
 * names nothing new.
 */
#include "engine/core/PrefabPrefetch.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <unordered_set>

#include "engine/core/ContentFile.h"
#include "engine/core/ParsedJsonCache.h"

namespace tz {

void PrefabPrefetch::NamedFiles(const Json& j, std::vector<std::string>& out) {
  if (j.is_array()) {
    for (const Json& e : j) NamedFiles(e, out);
    return;
  }
  if (!j.is_object()) return;
  // Only an object with "$include" as its sole key counts as an include; with other keys beside
  // it, it is searched like any object.
  if (j.size() == 1 && j.contains("$include")) {
    const Json& path = j["$include"];
    if (path.is_string() && IsContentRelativePath(path.get_ref<const std::string&>()))
      out.push_back(path.get<std::string>());
    return;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() == "prefab") {
      if (it->is_string() && !it->get_ref<const std::string&>().empty()) {
        // "prefab": "track/a" gives "prefabs/track/a.json".
        std::string rel = "prefabs/" + it->get<std::string>() + ".json";
        if (IsContentRelativePath(rel)) out.push_back(std::move(rel));
      }
    } else if (it->is_structured()) {
      NamedFiles(*it, out);
    }
  }
}

void PrefabPrefetch::Run(const std::vector<std::string>& folders, const Json& scene, int threads,
                         std::unordered_map<std::string, std::shared_ptr<const Json>>* parsed) {
  std::vector<std::string> wave;
  NamedFiles(scene, wave);
  std::unordered_set<std::string> seen;
  while (!wave.empty()) {
    // This level's files, each once, read here.
    struct File {
      std::string rel, path;
      std::string text;
      std::shared_ptr<const Json> parsed;
      std::vector<std::string> named;
    };
    std::vector<File> files;
    for (std::string& rel : wave) {
      // A name stays in `seen` even when no folder has the file, so it is looked for once, and
      // files that name each other cannot loop forever.
      if (!seen.insert(rel).second) continue;
      for (const std::string& folder : folders) {
        if (std::optional<std::string> text = ReadContentFile(folder, rel)) {
          files.push_back({rel, ContentPath(folder, rel), std::move(*text), nullptr, {}});
          break;
        }
      }
    }
    // Parsed by the workers, each taking the next file; what each file names is the next
    // level.
    std::atomic<size_t> next{0};
    auto work = [&] {
      // fetch_add gives each index to one thread, so a File needs no lock; `files` must not grow
      // while the workers run.
      for (size_t i; (i = next.fetch_add(1)) < files.size();) {
        File& f = files[i];
        f.parsed = ParsedJsonCache::Get().Parse(f.path, std::move(f.text));
        if (f.parsed) NamedFiles(*f.parsed, f.named);
      }
    };
    // The calling thread works too: 4 threads and 3 files give min(3, 2) = 2 helpers, and a limit
    // of 1 or less gives none.
    size_t helpers = std::min<size_t>(threads > 1 ? static_cast<size_t>(threads - 1) : 0,
                                      files.size() > 1 ? files.size() - 1 : 0);
    std::vector<std::thread> pool;
    for (size_t i = 0; i < helpers; ++i) pool.emplace_back(work);
    work();
    // The workers hold references to this level's locals, and their results may be read only after
    // this.
    for (std::thread& t : pool) t.join();
    wave.clear();
    if (parsed)
      for (File& f : files)
        if (f.parsed) parsed->emplace(f.rel, f.parsed);
    for (File& f : files)
      for (std::string& rel : f.named)
        if (!seen.count(rel)) wave.push_back(std::move(rel));
  }
}

}  // namespace tz
