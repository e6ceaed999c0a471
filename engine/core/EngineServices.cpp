// EngineServices: the services' ownership, the sound clips cache, warnings
// and links.
#include "engine/core/EngineServices.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/EngineClasses.h"
#include "engine/audio/server/AudioDevice.h"
#include "engine/store/PrefStore.h"

namespace engine {

// Members initialise in declaration order, config_ first, so the later initialisers read config_
// and not the moved-from parameter. virtualClock wins when drivenClock is set too. A null store is
// replaced by an in-memory one, so store() has an object to return.
EngineServices::EngineServices(EngineConfig config, std::unique_ptr<PrefStore> store)
    : config_(std::move(config)),
      clock_(config_.virtualClock  ? Clock::virtualClock(config_.fps)
             : config_.drivenClock ? Clock::drivenClock()
                                   : Clock::realClock()),
      random_(config_.seed),
      effectsRandom_(config_.seed ^ 0x5EEDull),
      content_(config_.contentDir),
      store_(store ? std::move(store) : PrefStore::inMemory()) {
  registerEngineClasses(registry_);
}

// Defaulted here because the header only forward-declares PrefStore and AudioDevice, and
// unique_ptr needs the complete types to delete them.
EngineServices::~EngineServices() = default;

void EngineServices::setAudio(std::unique_ptr<AudioDevice> audio) {
  audio_ = std::move(audio);
  clips_.clear();  // ids of the old device
  // A null voice makes the next playPressSound() create one on the new device.
  sounds_.pressVoice() = VoiceId{};
  if (audio_) audio_->setMasterVolume(masterVolume_);
}

void EngineServices::setMasterVolume(float volume) {
  // NaN needs its own case, as clamp would let it through.
  masterVolume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  if (audio_) audio_->setMasterVolume(masterVolume_);
}

ClipId EngineServices::soundClip(const std::string& name, float pitch) {
  if (!audio_ || name.empty()) return ClipId{};
  // Pitches a thousandth apart share a clip: no two are told apart by ear.
  const long thousandths = std::isfinite(pitch) ? std::lround(pitch * 1000.0f) : 0;
  // Pitch 1.5 of "click" is keyed "click@1500", and pitch 1 plain "click". The clip is loaded at
  // the rounded pitch, so it does not depend on which nearby pitch was asked for first.
  const std::string key = thousandths == 1000 ? name : name + "@" + std::to_string(thousandths);
  auto it = clips_.find(key);
  if (it != clips_.end()) return it->second;
  std::filesystem::path file;
  std::string problem;
  ClipId id;
  if (content_.find(ContentResolver::Kind::Sound, name, file, problem))
    id = audio_->loadClip(file, problem, static_cast<float>(thousandths) / 1000.0f);
  else problem = "audio: cannot load '" + file.string() + "': " + problem;
  if (id.isNull()) errors() << config_.programName << ": sound: " << problem << "\n";  // not the game log
  // A null id is kept too, so a bad clip is tried and reported once until setAudio() clears the
  // cache.
  clips_[key] = id;
  return id;
}

void EngineServices::playPressSound() {
  const std::string& clip = sounds_.pressClip();
  if (clip.empty()) return;
  if (audio_) {
    const ClipId id = soundClip(clip);
    if (id.isNull()) return;  // named once on the error stream
    VoiceId& voice = sounds_.pressVoice();
    if (voice.isNull()) voice = audio_->createVoice();
    audio_->play(voice, id);
  }
  // Listeners hear of the press even without an audio device.
  sounds_.tell(clip, 1.0f, masterVolume_ <= 0.0f);
}

std::ostream& EngineServices::errors() {
  static std::ostream nowhere(nullptr);  // no buffer: writes go nowhere
  return config_.errors ? *config_.errors : nowhere;
}

void EngineServices::openLink(const std::string& url) {
  links_.push_back(url);
  if (linkOpener_) linkOpener_(url);
  else warn("open link " + url);
}

void EngineServices::warn(const std::string& message) {
  // Stored before the listeners run, so one that reads warnings() finds this message there.
  warnings_.push_back(message);
  errors() << config_.programName << ": warning: " << message << "\n";
  for (const auto& listener : warningListeners_) listener(message);
}

}  // namespace engine
