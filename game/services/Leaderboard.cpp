// Leaderboard: every call becomes one log line "Leaderboard.<call>(<args>)".
#include "game/services/Leaderboard.h"

#include "engine/core/Engine.h"
#include "engine/store/PrefStore.h"
#include "game/state/PrefKeys.h"

void Leaderboard::describe(engine::ClassBuilder<Leaderboard>& b) {
  b.field("leaderboardId", &Leaderboard::leaderboardId)
      .field("debugingIsOn", &Leaderboard::debugingIsOn)
      .handler("LogIn", &Leaderboard::LogIn)
      .handler("OnShowLeaderBoard", &Leaderboard::OnShowLeaderBoard)
      .handler("OnAchievementUnlockedRoad", &Leaderboard::OnAchievementUnlockedRoad)
      .handler("OnAchievementUnlockedDesert", &Leaderboard::OnAchievementUnlockedDesert)
      .handler("OnAchievementUnlockedCity", &Leaderboard::OnAchievementUnlockedCity)
      .handler("OnAchievementUnlockedRocks", &Leaderboard::OnAchievementUnlockedRocks)
      .handler("OnAchievementUnlockedRiver", &Leaderboard::OnAchievementUnlockedRiver)
      .handler("OnAchievementUnlockedParking", &Leaderboard::OnAchievementUnlockedParking)
      .handler("OnAchievementUnlockedTube", &Leaderboard::OnAchievementUnlockedTube)
      .handler("OnAchievementUnlockedHills", &Leaderboard::OnAchievementUnlockedHills)
      .handler("OnLogOut", &Leaderboard::OnLogOut);
}

void Leaderboard::record(const std::string& call) { engine().log().write("Leaderboard." + call); }

void Leaderboard::onStart() {
  if (engine().store().getInt(prefs::kSignedGooglePlay) == 1) LogIn();
}

void Leaderboard::LogIn() {
  record("LogIn()");
  signedIn_ = true;
}

void Leaderboard::OnShowLeaderBoard() { record("OnShowLeaderBoard(" + leaderboardId + ")"); }
void Leaderboard::OnAddScoreToLeaderBoard(int score) { record("OnAddScoreToLeaderBoard(" + std::to_string(score) + ")"); }
void Leaderboard::OnAchievementCompleted(const std::string& id) { record("OnAchievementCompleted(" + id + ")"); }
void Leaderboard::OnAchievementUnlockedRoad() { record("OnAchievementUnlockedRoad()"); }
void Leaderboard::OnAchievementUnlockedDesert() { record("OnAchievementUnlockedDesert()"); }
void Leaderboard::OnAchievementUnlockedCity() { record("OnAchievementUnlockedCity()"); }
void Leaderboard::OnAchievementUnlockedRocks() { record("OnAchievementUnlockedRocks()"); }
void Leaderboard::OnAchievementUnlockedRiver() { record("OnAchievementUnlockedRiver()"); }
void Leaderboard::OnAchievementUnlockedParking() { record("OnAchievementUnlockedParking()"); }
void Leaderboard::OnAchievementUnlockedTube() { record("OnAchievementUnlockedTube()"); }
void Leaderboard::OnAchievementUnlockedHills() { record("OnAchievementUnlockedHills()"); }

void Leaderboard::OnLogOut() {
  record("OnLogOut()");
  signedIn_ = false;
}

bool Leaderboard::IsAuthenticated() const { return signedIn_; }
