/*
 * Registers the audio source component by requesting its static type.
 */
#include "engine/audio/Audio.h"

namespace tz {

void RegisterAudioTypes() { AudioSource::StaticType(); }

}  // namespace tz
