// SdkHost: the app's side of the two SDK stand-ins: has the game read its
// service settings, starts the services they allow (fill and sign-in from
// the command line, their records into the event stream), advances them with
// the engine clock each frame, draws what they show, and stops them.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>

#include "app/SdkOverlayView.h"

namespace engine {
class Engine;
class Registry;
}  // namespace engine

namespace app {

class EventWriter;
class GameModule;
class Options;

class SdkHost {
 public:
  // Problems with the settings go to `err`, one line each, naming the setting.
  // `onCommit` (may be empty) follows every write the games file commits.
  SdkHost(const Options& options, const std::filesystem::path& contentDir, const std::filesystem::path& storeFile,
          GameModule* game, EventWriter& events, std::ostream& err, std::function<void()> onCommit = {});
  ~SdkHost();
  SdkHost(const SdkHost&) = delete;
  SdkHost& operator=(const SdkHost&) = delete;

  static void registerClasses(engine::Registry& registry);
  // Told of every ad event as it is recorded (placement and action as AdEvent numbers them).
  void setAdListener(std::function<void(int placement, int action)> listener) { adListener_ = std::move(listener); }
  // Where the games service keeps its file, beside the preference store.
  static std::filesystem::path gamesFile(const std::filesystem::path& storeFile);

  void attach(engine::Engine& engine);
  // Every frame, before the script: due SDK events, then the overlay.
  void frame(engine::Engine& engine);
  // Before the engine goes: no more callbacks into the game.
  void halt();

 private:
  SdkOverlayView view_;
  std::function<void(int, int)> adListener_;
};

}  // namespace app
