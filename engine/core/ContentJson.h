// The JSON of a scene, prefab or included content file: comments allowed, and an object that
// writes one key twice refused (a plain parse keeps the last one silently, so an edit that
// added a second "position" to a node would be lost without a word).
#pragma once
#include <string>

#include "engine/core/Reflection.h"

namespace tz {

// The parsed `text`, or a discarded value with `error` saying why: "not valid JSON", or
// where a key stands twice, as in
//   node "HUD/MesPauseGame/Plate", component "RectTransform": the key "sizeDelta" is written twice
Json ParseContentJson(const std::string& text, std::string& error);

}  // namespace tz
