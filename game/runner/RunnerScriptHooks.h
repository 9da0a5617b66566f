// The runner's pieces of the client's dumps ("hero", "autopilot", "chaser", "camera",
// "coins") and the script's call names "hero.NAME", "chaser.NAME", "camera.NAME".
#pragma once

namespace tz {

class HeroController;
class World;

void RegisterRunnerScriptHooks();

// The running hero: the registry's main character, else the first hero in the scene tree.
HeroController* FindHero(World& world);

}  // namespace tz
