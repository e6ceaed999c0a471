// Leaderboard: the games service as the menu uses it: sign-in (by itself at
// scene start once the player has used the leaderboard), the all-time total,
// the leaderboard screen and the eight map achievements. Results only write
// a log line.
#pragma once

#include <string>

#include "engine/core/ComponentOf.h"
#include "engine/core/ClassBuilder.h"

class Leaderboard : public engine::ComponentOf<Leaderboard> {
 public:
  static void describe(engine::ClassBuilder<Leaderboard>& b);

  std::string leaderboardId;
  bool debugingIsOn = false;

  void onStart() override;

  void LogIn();
  void OnShowLeaderBoard();
  void OnAddScoreToLeaderBoard(int score);
  void OnAchievementCompleted(const std::string& achievementId);
  // Reports the achievement of a map (MapTable); a map without one reports nothing.
  void OnAchievementUnlocked(int map);
  void OnLogOut();
  bool IsAuthenticated() const;

 private:
  // The board the operations use: the scene's, else the one of the settings.
  const std::string& board() const;
};
