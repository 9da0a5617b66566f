// User-interface widgets as components on scene objects: the data the game logic reads and
// writes (text, colour, fill, interactable) and how each one draws itself into quads. One
// header per widget (Text.h, Image.h, Button.h, Gradient.h, their base Graphic.h); this one
// gathers them with the module's functions.
#pragma once
#include <string>

#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Gradient.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMesh.h"

namespace tz {

// Adds the two fonts of every display language as Font assets named "Font.<code>.A" (bold)
// and "Font.<code>.B" (regular), e.g. "Font.SA.A"; codes as in the language table.
void RegisterLanguageFonts(World& world);

// Calls "Component.Method" on `target` with `args`. False (and a log line) when there is no
// such component or method.
bool CallByName(GameObject* target, const std::string& componentDotMethod, const Json& args);

void RegisterUiTypes();

}  // namespace tz
