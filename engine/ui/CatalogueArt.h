// The pictures of the character page's tiles, drawn by code like the other icons: a portrait of
// each of the seven characters (`PortraitMax` ... `PortraitKiki`) and a top view of each of the
// ten hoverboards (`BoardTourister` ... `BoardTurbo`), in the colours of their models.
#pragma once
#include <string>
#include <vector>

namespace tz {

// The portraits, then the boards, in catalogue order.
const std::vector<std::string>& CatalogueIconNames();

namespace icon {
struct IconEntry;
// How each of CatalogueIconNames() is drawn (IconArt draws and registers them with the rest).
const std::vector<IconEntry>& CatalogueIconEntries();
}  // namespace icon

}  // namespace tz
