/*
 * Calls StaticType() on each world-look component type so that all of them are registered from one
 * function.
 */
#include "game/track/WorldLookTypes.h"

#include "game/track/AddChangeMesh.h"
#include "game/track/ChangeHeightFog.h"
#include "game/track/ChangeLightFence.h"
#include "game/track/CurvedController.h"
#include "game/track/DestroyParticle.h"
#include "game/track/DisableMe.h"
#include "game/track/FakeCity.h"
#include "game/track/PlayAudioOnEnable.h"
#include "game/track/RotateParticleSpeed.h"
#include "game/track/RotateQuads.h"
#include "game/track/RotateSkyBox.h"
#include "game/track/ShadowFixed.h"

namespace tz {

// No result is used; the calls matter only for the registration. A component added to this group
// needs its include above and its own call here, since the list is written by hand.
void RegisterWorldLookTypes() {
  CurvedController::StaticType();
  ChangeHeightFog::StaticType();
  RotateSkyBox::StaticType();
  ChangeLightFence::StaticType();
  RotateQuads::StaticType();
  RotateParticleSpeed::StaticType();
  ShadowFixed::StaticType();
  DestroyParticle::StaticType();
  DisableMe::StaticType();
  PlayAudioOnEnable::StaticType();
  AddChangeMesh::StaticType();
  FakeCity::StaticType();
}

}  // namespace tz
