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
    b.field("clip", &AudioSource::clip).field("playCount", &AudioSource::playCount, Access::Private);
  }
  AudioSource() = default;
  AudioSource(const AudioSource& o) : ComponentOf<AudioSource>(o), clip(o.clip) {}

  std::string clip;   // file stem, e.g. "pop"
  int playCount = 0;  // how often play() ran (inspector, tests)

  void play();
  void onCreate() override;
  void onRemove() override;

 private:
  VoiceId voice_;
  ClipId clipId_;
};

}  // namespace engine
