// SoundBoard: who hears of every clip played (the event stream, tests) and
// the clip a button press plays, which the game names: the engine knows no clip.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/server/VoiceId.h"

namespace engine {

class SoundBoard {
 public:
  // One clip started: its name (file stem), its pitch (1: as recorded) and
  // whether the master volume was 0 then (played, but nobody hears it).
  struct Played {
    const std::string& clip;
    float pitch;
    bool muted;
  };
  using Listener = std::function<void(const Played&)>;

  void addListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  void tell(const std::string& clip, float pitch, bool muted) const;

  // The clip every button press plays; empty (the default): presses are silent.
  void setPressClip(std::string clip) { pressClip_ = std::move(clip); }
  const std::string& pressClip() const { return pressClip_; }
  // The voice presses play on, made on the first press; reset with the device.
  VoiceId& pressVoice() { return pressVoice_; }

 private:
  std::vector<Listener> listeners_;
  std::string pressClip_;
  VoiceId pressVoice_;
};

}  // namespace engine
