// The SDL2_mixer functions the mixer backend calls, as a table. On a desktop the library is
// opened when a window first opens the sound device (engine/core RunTimeLibrary): with the codecs
// and the sound servers' clients it brings in some sixty shared libraries, which every headless
// run, test and benchmark would otherwise map and relocate at start for nothing (about a third of
// the client's start before main). The phone's build, which links SDL2_mixer as SDL's
// activity expects, fills the table with the linked functions.
#pragma once
#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

namespace tz {

struct MixerLibrary {
  int (*OpenAudio)(int frequency, Uint16 format, int channels, int chunksize) = nullptr;
  void (*CloseAudio)() = nullptr;
  int (*AllocateChannels)(int numchans) = nullptr;
  int (*QuerySpec)(int* frequency, Uint16* format, int* channels) = nullptr;
  Mix_Chunk* (*LoadWAV_RW)(SDL_RWops* src, int freesrc) = nullptr;
  Mix_Chunk* (*QuickLoad_RAW)(Uint8* mem, Uint32 len) = nullptr;
  void (*FreeChunk)(Mix_Chunk* chunk) = nullptr;
  int (*PlayChannelTimed)(int channel, Mix_Chunk* chunk, int loops, int ticks) = nullptr;
  int (*HaltChannel)(int channel) = nullptr;
  int (*Volume)(int channel, int volume) = nullptr;
  int (*Playing)(int channel) = nullptr;

  // The table, loaded on the first call and kept for the process; null when the library or
  // one of its functions cannot be found (`error` says which).
  static const MixerLibrary* Get(std::string* error);
};

}  // namespace tz
