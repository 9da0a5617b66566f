// The registry's in-run panel operations. The timer panels and the points pop-up are built
// on these entry points; until their scene objects exist the calls change nothing.
#include "game/core/Modules.h"

namespace tz {

void Modules::SetPanelShowItem(TypeItems codeItem, Sprite* icon) {}

void Modules::ShowPanelEffectAddPoint(int pointAdd, Vec3 location, GameObject* parent,
                                      float timeDestroy) {}

}  // namespace tz
