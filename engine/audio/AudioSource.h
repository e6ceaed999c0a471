// AudioSource: plays one clip (a WAV under content/sounds) on its own voice;
// playing again restarts the clip. Silent when the engine has no audio.
#pragma once

#include <string>

#include "engine/core/ComponentOf.h"
#include "engine/core/ClassBuilder.h"
#include "engine/audio/server/ClipId.h"
#include "engine/audio/server/VoiceId.h"

namespace engine {

class AudioSource final : public ComponentOf<AudioSource> {
 public:
  static void describe(ClassBuilder<AudioSource>& b) {
    b.field("clip", &AudioSource::clip)
        .field("loop", &AudioSource::loop)
        .field("playOnStart", &AudioSource::playOnStart)
        .field("playCount", &AudioSource::playCount, Access::Private);
  }
  AudioSource() = default;
  AudioSource(const AudioSource& o)
      : ComponentOf<AudioSource>(o), clip(o.clip), loop(o.loop), playOnStart(o.playOnStart) {}

  std::string clip;          // file stem, e.g. "pop"
  bool loop = false;         // plays on from its start until the object goes (music)
  bool playOnStart = false;  // starts when its scene starts
  int playCount = 0;         // how often play() ran (inspector, tests)

  // Starts the clip from its beginning; pitch 1 as recorded, 2 an octave up.
  // One `sound` for listeners each time, a loop's included (not its repeats).
  void play(float pitch = 1.0f);
  void onCreate() override;
  void onStart() override;
  void onRemove() override;

 private:
  VoiceId voice_;
  ClipId clipId_;
};

}  // namespace engine
