// Reading the game's content: every content file (scenes, prefabs, clip sets, sound tables,
// textures, fonts) is read by ReadContentFile through SDL's file layer, relative to a content
// root. On a desktop the root is a folder; on Android it is empty and the same relative
// paths are read from the APK's assets.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace tz {

// `root` + "/" + `rel` (just `rel` for an empty root: the assets of an Android package).
std::string ContentPath(std::string_view root, std::string_view rel);

// The whole file, or nullopt when it cannot be opened or read (`error` then says why).
std::optional<std::string> ReadContentFile(std::string_view root, std::string_view rel,
                                           std::string* error = nullptr);

// True when the file opens for reading.
bool ContentFileExists(std::string_view root, std::string_view rel);

// True for a relative path that stays inside its root: not empty, no leading '/', no
// backslash and no ".." step.
bool IsContentRelativePath(std::string_view rel);

}  // namespace tz
