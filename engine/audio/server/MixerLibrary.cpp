// MixerLibrary: on the desktop SDL2_mixer comes by dlopen: linked, it and the
// thirty decoders and sound servers it needs were mapped and relocated at
// every start, a third of a headless run's loading. The page links it.
#include "engine/audio/server/MixerLibrary.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace engine {

namespace {

#ifndef __EMSCRIPTEN__
constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";

template <typename F>
bool bind(void* lib, const char* name, F& out, std::string& missing) {
  out = reinterpret_cast<F>(::dlsym(lib, name));
  if (!out && missing.empty()) missing = name;
  return out != nullptr;
}

MixerLibrary load(bool& ok, std::string& reason) {
  MixerLibrary m;
  void* lib = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);  // kept for the process's life
  if (!lib) {
    const char* why = ::dlerror();
    reason = why ? why : std::string("cannot load ") + kLibrary;
    ok = false;
    return m;
  }
  std::string missing;
  bind(lib, "Mix_OpenAudio", m.openAudio, missing);
  bind(lib, "Mix_CloseAudio", m.closeAudio, missing);
  bind(lib, "Mix_AllocateChannels", m.allocateChannels, missing);
  bind(lib, "Mix_MasterVolume", m.masterVolume, missing);
  bind(lib, "Mix_HaltChannel", m.haltChannel, missing);
  bind(lib, "Mix_FreeChunk", m.freeChunk, missing);
  bind(lib, "Mix_QuerySpec", m.querySpec, missing);
  bind(lib, "Mix_LoadWAV", m.loadWav, missing);
  bind(lib, "Mix_PlayChannel", m.playChannel, missing);
  bind(lib, "Mix_Playing", m.playing, missing);
  ok = missing.empty();
  if (!ok) reason = std::string(kLibrary) + " has no " + missing + " (SDL2_mixer 2.6 or later is needed)";
  return m;
}
#else
MixerLibrary load(bool& ok, std::string&) {
  MixerLibrary m;
  m.openAudio = &Mix_OpenAudio;
  m.closeAudio = &Mix_CloseAudio;
  m.allocateChannels = &Mix_AllocateChannels;
  m.masterVolume = &Mix_MasterVolume;
  m.haltChannel = &Mix_HaltChannel;
  m.freeChunk = &Mix_FreeChunk;
  m.querySpec = &Mix_QuerySpec;
  m.loadWav = &Mix_LoadWAV;
  m.playChannel = &Mix_PlayChannel;
  m.playing = &Mix_Playing;
  ok = true;
  return m;
}
#endif

}  // namespace

const MixerLibrary* MixerLibrary::get(std::string& reason) {
  static std::string why;
  static bool ok = false;
  static const MixerLibrary library = load(ok, why);
  if (!ok) reason = why;
  return ok ? &library : nullptr;
}

}  // namespace engine
