// EngineServices: what the engine hands every component for the whole run:
// clock, random streams, input, log, store, screen, audio and its clips,
// registry, warnings, links, the product's name and date, and the slots the
// module above keeps with the engine. Scenes come and go above it (Engine).
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/SoundBoard.h"
#include "engine/audio/server/ClipId.h"
#include "engine/core/Clock.h"
#include "engine/core/ContentResolver.h"
#include "engine/core/Date.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/ReplayShelf.h"
#include "engine/core/Screen.h"
#include "engine/core/ServiceSlots.h"
#include "engine/platform/Vibration.h"

namespace engine {

class AudioDevice;
class PrefStore;

struct EngineConfig {
  bool virtualClock = true;
  // With virtualClock false: a clock driven by the steps a replay hands in.
  bool drivenClock = false;
  int fps = 60;
  std::uint64_t seed = 1;
  std::filesystem::path contentDir;
  // Scene files by index (index 0 first).
  std::vector<std::filesystem::path> scenes;
  // Who the app is: its name shown to players (menu, window title, the
  // store's messages), version, the word its messages begin with, and the
  // store's folder under the user's data home. The engine names no product.
  std::string productName;
  std::string productVersion = ZORVIKA_VERSION;
  std::string programName;
  std::string storeFolder;
  // The local date the game reads; empty: the local clock.
  std::optional<Date> today;
  // The app's error stream, for problems no caller gets back as a value (a
  // sound clip that will not load). Null: they are dropped.
  std::ostream* errors = nullptr;
};

class EngineServices {
 public:
  EngineServices(EngineConfig config, std::unique_ptr<PrefStore> store);
  EngineServices(const EngineServices&) = delete;
  EngineServices& operator=(const EngineServices&) = delete;
  ~EngineServices();

  Registry& registry() { return registry_; }
  Clock& clock() { return clock_; }
  Random& random() { return random_; }
  // A separate stream for looks (particles) so effects never shift game draws.
  Random& effectsRandom() { return effectsRandom_; }
  // The finished games' records, for whoever sends them on.
  ReplayShelf& replays() { return replays_; }
  Input& input() { return input_; }
  Log& log() { return log_; }
  PrefStore& store() { return *store_; }
  Screen& screen() { return screen_; }
  AudioDevice* audio() { return audio_.get(); }
  void setAudio(std::unique_ptr<AudioDevice> audio);
  // Clip id of content/sounds/<name>.wav played at `pitch` (1: as recorded;
  // 2: an octave up, in half the time), loaded once per pitch; null (reported
  // once to the error stream) when bad.
  ClipId soundClip(const std::string& name, float pitch = 1.0f);
  // Listeners of every clip played, and the clip of a button press.
  SoundBoard& sounds() { return sounds_; }
  // Plays the press clip the game named on a voice of the engine's own.
  void playPressSound();
  std::ostream& errors();
  // Something the game goes on past (a scene object missing where a handler
  // looks it up, a refused link): one line to the error stream and to every
  // warning listener, never to the log, which carries the game's own lines.
  void warn(const std::string& message);
  void addWarningListener(std::function<void(const std::string&)> listener) {
    warningListeners_.push_back(std::move(listener));
  }
  const std::vector<std::string>& warnings() const { return warnings_; }
  const std::filesystem::path& contentDir() const { return config_.contentDir; }
  // Where the sounds and images scene files name are found.
  const ContentResolver& content() const { return content_; }
  // The run's seed, for helpers that keep a stream of their own beside random().
  std::uint64_t seed() const { return config_.seed; }
  // The game's object of type T kept with this engine (made on first use),
  // filled by the game module before the first scene.
  template <class T>
  T& service() {
    return services_.get<T>();
  }

  // Platform requests the game may make. A link goes to the opener the
  // frontend installed; without one (headless) it is a warning.
  void openLink(const std::string& url);
  const std::vector<std::string>& openedLinks() const { return links_; }
  void setLinkOpener(std::function<void(const std::string&)> opener) { linkOpener_ = std::move(opener); }
  // The device's buzz: the browser's in the page, none (counted only) natively.
  Vibration& vibration() { return vibration_; }

  const std::string& productName() const { return config_.productName; }
  const std::string& productVersion() const { return config_.productVersion; }
  Date today() const { return config_.today ? *config_.today : Date::localToday(); }

  // Master volume 0..1 of every sound; outlives scenes, reaches the device when there is one.
  void setMasterVolume(float volume);
  float masterVolume() const { return masterVolume_; }

 protected:
  const EngineConfig& config() const { return config_; }

 private:
  EngineConfig config_;
  ServiceSlots services_;  // made before any scene: its components may read them to the end
  Registry registry_;
  Clock clock_;
  Random random_;
  Random effectsRandom_;
  ReplayShelf replays_;
  Input input_;
  Log log_;
  Screen screen_;
  Vibration vibration_;
  ContentResolver content_;
  std::unique_ptr<PrefStore> store_;
  std::unique_ptr<AudioDevice> audio_;
  std::vector<std::function<void(const std::string&)>> warningListeners_;
  std::vector<std::string> warnings_;
  std::vector<std::string> links_;
  std::function<void(const std::string&)> linkOpener_;
  float masterVolume_ = 1.0f;
  std::map<std::string, ClipId> clips_;
  SoundBoard sounds_;
};

}  // namespace engine
