// Leaderboard: the games-service component (sign-in, score post, leaderboard
// screen, map achievements). For now a stand-in that writes each call to the
// log and signs in at once; the games-service SDK takes its place later.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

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
  void OnAchievementUnlockedRoad();
  void OnAchievementUnlockedDesert();
  void OnAchievementUnlockedCity();
  void OnAchievementUnlockedRocks();
  void OnAchievementUnlockedRiver();
  void OnAchievementUnlockedParking();
  void OnAchievementUnlockedTube();
  void OnAchievementUnlockedHills();
  void OnLogOut();
  bool IsAuthenticated() const;

 private:
  void record(const std::string& call);
  // The stand-in's sign-in outlasts the scene, as a games service's does
  // (OnLogOut ends it).
  static inline bool signedIn_ = false;
};
