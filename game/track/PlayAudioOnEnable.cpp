/*
 * Each OnEnable passes the registry's current clip on; no fields are registered.
 */
#include "game/track/PlayAudioOnEnable.h"

#include "game/core/Modules.h"

namespace tz {

TZ_REFLECT(PlayAudioOnEnable) { (void)t; }

void PlayAudioOnEnable::OnEnable() { Modules::PlayAudioClipFree(Modules::audioBonusText, false); }

}  // namespace tz
