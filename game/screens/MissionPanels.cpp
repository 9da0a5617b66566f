/*
 * Holds one pointer that Set overwrites and Get returns, without owning it.
 */
#include "game/screens/MissionPanels.h"

namespace tz {

namespace {
MissionPanels* registered = nullptr;
}  // namespace

MissionPanels* MissionPanels::Get() { return registered; }
void MissionPanels::Set(MissionPanels* panels) { registered = panels; }

}  // namespace tz
