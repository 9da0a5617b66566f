// Icons drawn by code: the six power-up panel icons, the five reward kinds, the three mission
// item kinds, the flags of the eleven display languages, the ranking trophy, the button and
// panel backgrounds and the character page's portraits and boards (CatalogueArt.h),
// registered as Sprite assets by name so scenes and the resource lists can point at them.
// Nothing is downloaded.
#pragma once
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Image.h"

namespace tz {

// The names RegisterIconSprites adds, in groups.
const std::vector<std::string>& PowerUpIconNames();  // IconSneaker, IconMagnet, ...
const std::vector<std::string>&
RewardIconNames();  // RewardCoins ... RewardScoreBooster (kinds 0..4)
const std::vector<std::string>& MissionIconNames();   // MissionStar, MissionTicket, MissionGem
const std::vector<std::string>& FlagIconNames();      // FlagEN ... FlagVN, language order
const std::vector<std::string>& PageIconNames();      // IconRank (the ranking buttons' trophy)
const std::vector<std::string>& ButtonSpriteNames();  // ButtonGreen, PanelBackground, ...

// Draws one icon by name; an empty picture for an unknown name.
Picture DrawIcon(const std::string& name);

// Every name above, in that order.
const std::vector<std::string>& AllIconNames();

// Adds every icon above as a Sprite asset of the world (buttons and panels sliced), drawn now.
void RegisterIconSprites(World& world);
// The same from the pictures the build drew into the content folder (icons/NAME.png, by
// tools/icongen), decoded instead of drawn; an icon without its file there, or whose file is
// damaged or of another size, is drawn now.
void RegisterIconSprites(World& world, const std::string& contentDir);

}  // namespace tz
