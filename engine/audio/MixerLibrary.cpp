#include "engine/audio/MixerLibrary.h"

namespace tz {

namespace {

#ifdef TZ_MIXER_AT_RUN_TIME
// The library's name as its Debian package installs it (the soname it is linked by).
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";

template <class F>
bool Load(void* lib, const char* name, F& out, std::string& error) {
  out = reinterpret_cast<F>(SDL_LoadFunction(lib, name));
  if (!out && error.empty()) error = std::string(kMixerLibrary) + " has no " + name;
  return out != nullptr;
}

MixerLibrary Open(std::string& error) {
  MixerLibrary m;
  void* lib = SDL_LoadObject(kMixerLibrary);  // kept open for the process
  if (!lib) {
    error = std::string("cannot open ") + kMixerLibrary + ": " + SDL_GetError();
    return m;
  }
  bool all = true;
  all &= Load(lib, "Mix_OpenAudio", m.OpenAudio, error);
  all &= Load(lib, "Mix_CloseAudio", m.CloseAudio, error);
  all &= Load(lib, "Mix_AllocateChannels", m.AllocateChannels, error);
  all &= Load(lib, "Mix_QuerySpec", m.QuerySpec, error);
  all &= Load(lib, "Mix_LoadWAV_RW", m.LoadWAV_RW, error);
  all &= Load(lib, "Mix_QuickLoad_RAW", m.QuickLoad_RAW, error);
  all &= Load(lib, "Mix_FreeChunk", m.FreeChunk, error);
  all &= Load(lib, "Mix_PlayChannelTimed", m.PlayChannelTimed, error);
  all &= Load(lib, "Mix_HaltChannel", m.HaltChannel, error);
  all &= Load(lib, "Mix_Volume", m.Volume, error);
  all &= Load(lib, "Mix_Playing", m.Playing, error);
  if (!all) m.OpenAudio = nullptr;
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
  static std::string openError;
  static const MixerLibrary table = Open(openError);
  if (!table.OpenAudio) {
    if (error) *error = openError;
    return nullptr;
  }
  return &table;
}

}  // namespace tz
