// Audio: clips as named assets, AudioSource components (one-shot pool members or looping
// sources), and a backend: SDL2_mixer in windowed runs, a null backend headless that plays
// nothing but keeps time, so "is playing" answers the same way in tests.
#pragma once
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"

namespace tz {

std::unique_ptr<AudioBackend> MakeNullAudioBackend();
// Null backend when SDL's audio cannot be opened.
std::unique_ptr<AudioBackend> MakeSdlMixerAudioBackend();

void RegisterAudioTypes();

}  // namespace tz
