/*
 * Fills a table of mixer functions once per process, either by looking them up in a library opened
 * at run time or from linked symbols, as the build selects. OpenAudio doubles as the success mark:
 * Get hands out the table only when it is set.
 */
#include "engine/audio/MixerLibrary.h"

#ifdef TZ_MIXER_AT_RUN_TIME
#include "engine/core/RunTimeLibrary.h"
#endif

namespace tz {

namespace {

#ifdef TZ_MIXER_AT_RUN_TIME
// The library's name as its Debian package installs it (the soname it is linked by).
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";

MixerLibrary Open(std::string& error) {
  MixerLibrary m;
  RunTimeLibrary lib(kMixerLibrary);  // kept open for the process
  if (!lib.ok()) {
    error = lib.error();
    return m;
  }
  // The &= does not short-circuit, so every lookup runs even after one has failed.
  bool all = true;
  all &= lib.Find("Mix_OpenAudio", m.OpenAudio);
  all &= lib.Find("Mix_CloseAudio", m.CloseAudio);
  all &= lib.Find("Mix_AllocateChannels", m.AllocateChannels);
  all &= lib.Find("Mix_QuerySpec", m.QuerySpec);
  all &= lib.Find("Mix_LoadWAV_RW", m.LoadWAV_RW);
  all &= lib.Find("Mix_QuickLoad_RAW", m.QuickLoad_RAW);
  all &= lib.Find("Mix_FreeChunk", m.FreeChunk);
  all &= lib.Find("Mix_PlayChannelTimed", m.PlayChannelTimed);
  all &= lib.Find("Mix_HaltChannel", m.HaltChannel);
  all &= lib.Find("Mix_Volume", m.Volume);
  all &= lib.Find("Mix_Playing", m.Playing);
  if (!all || !lib.ok()) {
    error = lib.error();
    // One missing function rules out the whole table; clearing this pointer makes Get return null.
    m.OpenAudio = nullptr;
  }
  return m;
}
#else
MixerLibrary Open(std::string&) {
  MixerLibrary m;
  m.OpenAudio = Mix_OpenAudio;
  m.CloseAudio = Mix_CloseAudio;
  m.AllocateChannels = Mix_AllocateChannels;
  m.QuerySpec = Mix_QuerySpec;
  m.LoadWAV_RW = Mix_LoadWAV_RW;
  m.QuickLoad_RAW = Mix_QuickLoad_RAW;
  m.FreeChunk = Mix_FreeChunk;
  m.PlayChannelTimed = Mix_PlayChannelTimed;
  m.HaltChannel = Mix_HaltChannel;
  m.Volume = Mix_Volume;
  m.Playing = Mix_Playing;
  return m;
}
#endif

}  // namespace

const MixerLibrary* MixerLibrary::Get(std::string* error) {
  // Declared before the table because Open writes to it. Both are built on the first call only, so
  // a failed load is not retried.
  static std::string openError;
  static const MixerLibrary table = Open(openError);
  if (!table.OpenAudio) {
    if (error) *error = openError;
    return nullptr;
  }
  return &table;
}

}  // namespace tz
