// Leaderboard: callbacks come on the service's worker thread and touch no
// game state: they capture the engine log, which outlives every scene.
#include "game/services/Leaderboard.h"

#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/store/PrefStore.h"
#include "game/maps/MapTable.h"
#include "game/services/GameSettings.h"
#include "game/state/PrefKeys.h"
#include "sdk/games/GamesService.h"

namespace game {

namespace {

// Logs one of two lines when a call completes.
games::GamesService::Done logResult(engine::Log& log, const char* success, const char* failure) {
  return [&log, success, failure](bool ok) { log.write(ok ? success : failure); };
}

}  // namespace

void Leaderboard::describe(engine::ClassBuilder<Leaderboard>& b) {
  b.field("leaderboardId", &Leaderboard::leaderboardId, engine::Access::Private)
      .field("debugingIsOn", &Leaderboard::debugingIsOn)
      .handler("LogIn", &Leaderboard::LogIn)
      .handler("OnShowLeaderBoard", &Leaderboard::OnShowLeaderBoard);
  // One report per map row with an achievement, under the row's handler name.
  for (int map = 1; map <= MapTable::kMaps; ++map)
    if (const char* name = MapTable::at(map).handlers.achievement)
      b.handler(name, [map](Leaderboard& board) { board.OnAchievementUnlocked(map); });
  b.handler("OnLogOut", &Leaderboard::OnLogOut);
}

void Leaderboard::onCreate() { leaderboardId = GameSettings::of(engine()).services.games.leaderboard; }

void Leaderboard::onStart() {
  auto service = games::GamesService::current();
  if (!service) return;
  service->setDebugLog(debugingIsOn);
  service->activate();
  if (engine().store().getInt(prefs::kSignedIn) == 1) LogIn();
}

void Leaderboard::LogIn() {
  auto service = games::GamesService::current();
  if (!service) return;
  // The flags, not the component: the answer may come after the scene is gone.
  lastSignIn_ = std::make_shared<std::atomic<int>>(0);
  service->signIn([log = logResult(engine().log(), "Login Sucess", "Login failed"), signedIn = signedIn_,
                   answer = lastSignIn_](bool ok) {
    log(ok);
    if (ok) *signedIn = true;
    *answer = ok ? 1 : -1;
  });
}

void Leaderboard::onUpdate() {
  if (signedIn_->exchange(false)) ReportUnlockedAchievements();
}

void Leaderboard::ReportUnlockedAchievements() {
  // Rock's key is never written, but it is read like the others.
  for (int map = 1; map <= MapTable::kMaps; ++map) {
    const MapRow& row = MapTable::at(map);
    if (row.achievementSetting && engine().store().getInt(row.unlockKey) == 1) OnAchievementUnlocked(map);
  }
}

void Leaderboard::OnShowLeaderBoard() {
  if (auto service = games::GamesService::current()) service->showLeaderboard(leaderboardId);
}

void Leaderboard::OnAddScoreToLeaderBoard(int score) {
  auto service = games::GamesService::current();
  if (!service || !service->isSignedIn()) return;
  service->postScore(static_cast<std::int64_t>(score), leaderboardId,
                     logResult(engine().log(), "Update Score Success", "Update Score Fail"));
}

void Leaderboard::OnAchievementCompleted(const std::string& achievementId) {
  auto service = games::GamesService::current();
  if (!service || !service->isSignedIn()) return;
  service->reportProgress(achievementId, 100.0,
                          logResult(engine().log(), "Update achievement Success", "Update achievement Fail"));
}

void Leaderboard::OnAchievementUnlocked(int map) {
  // Reported even while the ids are off (empty), as the map handlers always were.
  if (MapTable::has(map) && MapTable::at(map).achievementSetting)
    OnAchievementCompleted(GameSettings::of(engine()).services.games.achievement(map));
}

void Leaderboard::OnLogOut() {
  if (auto service = games::GamesService::current()) service->signOut();
}

bool Leaderboard::IsAuthenticated() const {
  auto service = games::GamesService::current();
  return service && service->isSignedIn();
}

}  // namespace game
