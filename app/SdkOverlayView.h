// SdkOverlayView: mirrors what the ad and games-service stand-ins show into
// widgets of the current scene once a frame, so the window draws them and
// dump and click reach them: the test banner, the interstitial, the rewarded
// video's countdown and the leaderboard screen, each with its close button.
#pragma once

#include <optional>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace ads {
struct AdScreen;
}
namespace games {
struct BoardView;
struct LeaderboardScreen;
}  // namespace games

namespace app {

class SdkOverlayView {
 public:
  void sync(engine::Engine& engine, const ads::AdScreen* ads, const std::optional<games::LeaderboardScreen>& board);
  // A new scene took every overlay object with the old one.
  void sceneChanged() { *this = SdkOverlayView(); }

 private:
  void syncBanner(engine::Engine& engine, const ads::AdScreen* ads);
  void syncInterstitial(engine::Engine& engine, const ads::AdScreen* ads);
  void syncVideo(engine::Engine& engine, const ads::AdScreen* ads);
  void syncBoard(engine::Engine& engine, const std::optional<games::LeaderboardScreen>& board);
  void syncOnlineBoard(engine::Engine& engine, const games::BoardView& board);

  engine::GameObject* banner_ = nullptr;
  engine::GameObject* interstitial_ = nullptr;
  engine::GameObject* video_ = nullptr;
  engine::GameObject* board_ = nullptr;
};

}  // namespace app
