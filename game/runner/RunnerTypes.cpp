// The runner module's component types, registered so scenes can name them.
#include "game/runner/BonusBackdrop.h"
#include "game/runner/CameraController.h"
#include "game/runner/CheckUseSkis.h"
#include "game/runner/EnemyController.h"
#include "game/runner/GestureInput.h"
#include "game/runner/HeroController.h"
#include "game/runner/MagnetController.h"
#include "game/runner/MoveToMagnet.h"
#include "game/runner/PlaySparksSkis.h"
#include "game/runner/RunnerScriptHooks.h"
#include "game/runner/SkisController.h"

namespace tz {

// The returned types are dropped: the calls matter because asking for a type is what registers it.
// Run this before loading a scene that names one of these components, and give a new runner
// component its own line here. The script hooks go in last.
void RegisterRunnerTypes() {
  HeroController::StaticType();
  GestureInput::StaticType();
  SkisController::StaticType();
  PlaySparksSkis::StaticType();
  CheckUseSkis::StaticType();
  EnemyController::StaticType();
  CameraController::StaticType();
  MagnetController::StaticType();
  MoveToMagnet::StaticType();
  BonusBackdrop::StaticType();
  RegisterRunnerScriptHooks();
}

}  // namespace tz
