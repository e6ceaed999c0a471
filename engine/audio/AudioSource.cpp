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

void AudioSource::onStart() {
  if (playOnStart) play();
}

void AudioSource::onRemove() {
  if (AudioDevice* audio = engine().audio(); audio && !voice_.isNull()) audio->destroyVoice(voice_);
  voice_ = VoiceId{};
}

void AudioSource::play(float pitch) {
  ++playCount;
  if (clip.empty()) return;
  if (AudioDevice* audio = engine().audio()) {
    // The recorded clip is loaded with the object; other pitches on first use.
    const ClipId id = pitch == 1.0f ? clipId_ : engine().soundClip(clip, pitch);
    if (id.isNull()) return;  // a bad file, named once on the error stream: nothing played
    loop ? audio->playLooped(voice_, id) : audio->play(voice_, id);
  }
  engine().sounds().tell(clip, pitch, engine().masterVolume() <= 0.0f);
}

}  // namespace engine
