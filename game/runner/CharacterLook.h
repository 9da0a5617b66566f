// The look of a runner taken from the character catalogue: the chosen character's model worn
// by the scene's hero, and show copies of a catalogue entry for pages (a turning preview, the
// new-best page). The catalogue's entries (Modules::listHeroUse) are light templates: a
// HeroController carrying the catalogue fields and a child "Model"; the clips come from the
// scene's hero, whose clip set every character's bones share.
#pragma once
#include <string_view>

#include "engine/core/World.h"

namespace tz {

class HeroController;

// The catalogue entry with this code, or null.
HeroController* FindCharacter(std::string_view idHero);

// Puts the entry's model on `hero` in place of the one it wears (its "Model" child) and takes
// the entry's catalogue fields (code, body code for item placements, price, description).
// Items attached to the old model go with it. False (nothing changed) when the entry has no
// model; true without work when the hero already wears it.
bool WearCharacter(HeroController& hero, const HeroController& entry);

// A copy of the entry for show under `parent`: no physics, the scene hero's clips, switched
// on and in menu mode. Null when there is no scene hero to take the clips from.
GameObject* MakeShowCopy(World& world, const HeroController& entry, GameObject* parent);

}  // namespace tz
