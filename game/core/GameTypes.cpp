/*
 * Registers the component types of the engine's interface, animation, audio, physics and render
 * modules, then those of the game's core, runner and track modules, through one call.
 */
#include "game/GameTypes.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameRecords.h"
#include "game/runner/HeroController.h"
#include "game/track/TerrainController.h"

namespace tz::game {

void RegisterGameTypes() {
  RegisterUiTypes();
  RegisterAnimTypes();
  RegisterAnimatorTypes();
  RegisterAudioTypes();
  RegisterPhysicsTypes();
  RegisterRenderTypes();
  RegisterCoreGameTypes();
  RegisterRunnerTypes();
  RegisterTrackTypes();
}

}  // namespace tz::game
