// MixerLibrary: the SDL2_mixer functions AudioDevice calls, loaded when a
// sound device first opens; a silent (headless) run never maps the library.
#pragma once

#include <SDL_mixer.h>

#include <string>

namespace engine {

struct MixerLibrary {
  // The library, loaded once per process; null with `reason` set when it is
  // missing or lacks a function (the device then runs silent).
  static const MixerLibrary* get(std::string& reason);

  int (*openAudio)(int frequency, Uint16 format, int channels, int chunkSize) = nullptr;
  void (*closeAudio)() = nullptr;
  int (*allocateChannels)(int count) = nullptr;
  int (*masterVolume)(int volume) = nullptr;
  int (*haltChannel)(int channel) = nullptr;
  void (*freeChunk)(Mix_Chunk* chunk) = nullptr;
  int (*querySpec)(int* frequency, Uint16* format, int* channels) = nullptr;
  Mix_Chunk* (*loadWav)(const char* file) = nullptr;
  int (*playChannel)(int channel, Mix_Chunk* chunk, int loops) = nullptr;
  int (*playing)(int channel) = nullptr;
};

}  // namespace engine
