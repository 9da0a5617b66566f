// Parses the files a scene names (its prefabs, the prefabs those name, and "$include" files)
// on a few worker threads before the scene is built, into the process's ParsedJsonCache, so
// that the build, which runs on one thread, finds them parsed. A large scene's prefabs are
// megabytes of JSON (the track's segments): parsing them one after another is most of its
// loading time.
//
// The build takes the files parsed here as read in its own load (a load reads each file once);
// a file that cannot be read or parsed here is left to the build, which reads it and reports
// it as before. So the prefetch changes when files are read and parsed, never what is built.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Reflection.h"

namespace tz {

class PrefabPrefetch {
 public:
  // The files `scene` (a scene file or an object entry) names, level by level, read from the
  // first of `folders` that has each (on the calling thread: content reads go through SDL's
  // file layer) and parsed on at most `threads` threads. Files parsed before are skipped.
  // Each file parsed is also put in `parsed` (when given) by its content-relative path, so a
  // load that has just had its files read here need not read them again.
  static void Run(const std::vector<std::string>& folders, const Json& scene, int threads,
                  std::unordered_map<std::string, std::shared_ptr<const Json>>* parsed = nullptr);

  // The content-relative paths one parsed file names directly: "prefabs/NAME.json" for every
  // "prefab": NAME and the path of every {"$include": PATH} that stays inside the content
  // folder. Appended to `out`.
  static void NamedFiles(const Json& j, std::vector<std::string>& out);
};

}  // namespace tz
