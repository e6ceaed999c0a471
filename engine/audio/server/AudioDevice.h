// AudioDevice: the app's one sound output (SDL2_mixer behind a pimpl), the clips
// loaded into it and the voices that play them, plus the master volume.
// It does not know audio sources, scenes or the sound setting: the engine's
// audio-source component owns one voice each, the game sets the master volume.
//
// Handles are typed (ClipId, VoiceId). A voice id carries a generation, so a
// stale id (the voice of an object removed mid-frame) is ignored instead of
// playing another source's voice; every call with an unknown or stale id does nothing.
// Main thread only. Open at most one non-silent device at a time per process
// (SDL_mixer's device and channels are process-wide).
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

#include "engine/audio/server/ClipId.h"
#include "engine/audio/server/VoiceId.h"

namespace engine {

class AudioDevice {
 public:
  // silent=true (headless runs) never touches a sound device or SDL's audio
  // subsystem. Otherwise opens the real device; with no sound device, writes
  // ONE notice line to `notice` ("audio: no sound device (<reason>); running
  // silent") and opens SDL's "dummy" driver instead, so every later call stays
  // valid and sounds play (inaudibly) with real timing. Never returns null.
  static std::unique_ptr<AudioDevice> open(bool silent, std::ostream& notice);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Loads a WAV file (any rate/width/channels SDL reads, PCM or IMA ADPCM;
  // converted to the device format). Returns its clip id, or a null one with
  // `error` set to "audio: cannot load '<file>': <reason>". Silent devices
  // parse the file too, so a bad clip fails the same way in headless runs.
  // A pitch other than 1 resamples the clip once, here: 1.5 plays it a fifth
  // up in two thirds of the time (0.25 to 4; outside that it fails).
  ClipId loadClip(const std::filesystem::path& wav, std::string& error, float pitch = 1.0f);
  // Length of a loaded clip in seconds (0 for an unknown id).
  double clipSeconds(ClipId clip) const;

  // A voice is one audio source's channel: it plays one clip at a time.
  // Null when every voice is taken.
  VoiceId createVoice();
  void destroyVoice(VoiceId voice);  // stops it; the id becomes stale
  // Starts `clip` on `voice` from its beginning, cutting off whatever that
  // voice was playing (the same clip restarts). Other voices are unaffected.
  void play(VoiceId voice, ClipId clip);
  // As play(), but the clip starts again from its first sample straight
  // after its last, until the voice is stopped or plays anew (music).
  void playLooped(VoiceId voice, ClipId clip);
  // True while the voice's clip is still sounding. Always false on a silent
  // device (no clock drives playback there).
  bool playing(VoiceId voice) const;
  void stop(VoiceId voice);

  // Master volume 0..1 (clamped; NaN counts as 0), applied to every voice;
  // kept for the device's life, whatever voices come and go.
  void setMasterVolume(float v);
  float masterVolume() const;

  // True when no mixer is open (opened silent). A device that fell back to
  // the dummy driver is not silent: it mixes, nobody hears it.
  bool silent() const;
  // The SDL audio driver in use ("pulseaudio", "alsa", "dummy", ...); empty
  // when silent.
  std::string driver() const;

  // For tests: how many times play() started `clip` (0 for an unknown id),
  // and the clip last started on `voice` (null if none or unknown voice).
  std::uint64_t playCount(ClipId clip) const;
  ClipId lastClip(VoiceId voice) const;

 private:
  struct Impl;
  void start(VoiceId voice, ClipId clip, int loops);  // loops: SDL_mixer's, -1 for ever
  explicit AudioDevice(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
