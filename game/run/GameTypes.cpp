/*
 * Runs the registration of the engine's and the game's types in one fixed sequence, then plugs
 * this module's objects into the interfaces that the core code calls. Core code thus reaches the
 * languages and the online and track modules without including them.
 */
#include "game/GameTypes.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Physics.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameEnums.h"
#include "game/core/GameRecords.h"
#include "game/i18n/MessageListLanguage.h"
#include "game/online/LoadListEnemy.h"
#include "game/progression/ProgressionTypes.h"
#include "game/run/GameLanguages.h"
#include "game/run/GameRunReset.h"
#include "game/run/RunStarter.h"
#include "game/run/TrackRunStarter.h"
#include "game/runner/Autopilot.h"
#include "game/runner/HeroController.h"
#include "game/screens/InRunScreenTypes.h"
#include "game/screens/PageMainGame.h"
#include "game/screens/SplashManager.h"
#include "game/track/TerrainController.h"

namespace tz::game {

void RegisterGameTypes() {
  // Set ahead of the registrations, so the enum names can be looked up from the first type on.
  SetEnumNameLookup(&ParseEnumMember);
  RegisterUiTypes();
  RegisterAnimTypes();
  RegisterAnimatorTypes();
  RegisterAudioTypes();
  RegisterPhysicsTypes();
  RegisterPhysics2DTypes();
  RegisterRenderTypes();
  RegisterCoreGameTypes();
  RegisterLanguageTypes();
  RegisterRunnerTypes();
  RegisterAutopilotTypes();
  RegisterTrackTypes();
  RegisterLoadingScreenTypes();
  RegisterInRunScreenTypes();
  RegisterMenuScreenTypes();
  RegisterProgressionTypes();
  RegisterOnlineTypes();
  // The composition's own: the run starters, the language tables the saved progress reads and
  // the run reset's parts from above the registry.
  RunStarter::StaticType();
  TrackRunStarter::StaticType();
  // Both Set calls receive the address of a function-local static, so nothing has to be freed and
  // the objects outlast this call.
  LanguageSource::Set(&GameLanguages::Instance());
  RunResetParts::Set(&GameRunReset::Instance());
}

}  // namespace tz::game
