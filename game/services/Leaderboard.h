// Leaderboard: the games service as the menu uses it: sign-in (by itself at
// scene start once the player has used the leaderboard), the all-time total,
// the leaderboard screen and the eight map achievements. Results only write
// a log line.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "engine/core/ComponentOf.h"
#include "engine/core/ClassBuilder.h"

namespace game {

class Leaderboard : public engine::ComponentOf<Leaderboard> {
 public:
  static void describe(engine::ClassBuilder<Leaderboard>& b);

  // The board the operations use, from the settings when the component is
  // made: one value, so a scene cannot give it another (the dump shows it).
  std::string leaderboardId;
  bool debugingIsOn = false;

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;

  void LogIn();
  // The answer to the latest LogIn: 0 while it is awaited, 1 signed in, -1
  // failed; null before any. Written on the service's thread.
  std::shared_ptr<const std::atomic<int>> lastSignIn() const { return lastSignIn_; }
  void OnShowLeaderBoard();
  void OnAddScoreToLeaderBoard(int score);
  void OnAchievementCompleted(const std::string& achievementId);
  // Reports the achievement of a map (MapTable); a map without one reports nothing.
  void OnAchievementUnlocked(int map);
  // The achievement of every unlocked map, again: at each start of the menu
  // and when a sign-in succeeds (the start's reports found the player out).
  void ReportUnlockedAchievements();
  void OnLogOut();
  bool IsAuthenticated() const;

 private:
  // Raised by a successful sign-in on the service's thread; the next frame reports.
  std::shared_ptr<std::atomic<bool>> signedIn_ = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<std::atomic<int>> lastSignIn_;
};

}  // namespace game
