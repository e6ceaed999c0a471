// AudioSource: voice lifetime and clip lookup through the engine's cache.
// Owns one device voice for its lifetime; clips belong to the engine's cache.
#include "engine/audio/AudioSource.h"

#include "engine/audio/server/AudioDevice.h"
#include "engine/core/Engine.h"

namespace engine {

void AudioSource::onCreate() {
  AudioDevice* audio = engine().audio();
  if (!audio) return;
  voice_ = audio->createVoice();
  clipId_ = engine().soundClip(clip);
}

void AudioSource::onRemove() {
  if (AudioDevice* audio = engine().audio(); audio && !voice_.isNull()) audio->destroyVoice(voice_);
  voice_ = VoiceId{};
}

void AudioSource::play() {
  ++playCount;
  AudioDevice* audio = engine().audio();
  if (audio && !voice_.isNull() && !clipId_.isNull()) audio->play(voice_, clipId_);
}

}  // namespace engine
