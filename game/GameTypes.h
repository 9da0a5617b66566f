// Registers every component type of the engine and the game, so scenes can name them.
#pragma once

namespace tz::game {
void RegisterGameTypes();
}
