// GameController: the game controller on the player object. Owns one game on
// a map: set-up, taps, spawning, the difficulty ramp, rewards, endings, pause.
#pragma once

#include <array>
#include <vector>

#include "engine/core/ComponentOf.h"
#include "engine/core/GameObject.h"
#include "engine/core/Material.h"
#include "engine/core/ClassBuilder.h"
#include "engine/math/Vec3.h"
#include "game/actors/BallTable.h"
#include "game/actors/ColourTable.h"
#include "game/gameplay/Round.h"
#include "game/gameplay/RoundEvents.h"

namespace engine {
class RigidBody;
}

namespace game {

class SceneLookup;

class GameController : public engine::ComponentOf<GameController>, private RoundEvents::Listener {
 public:
  static void describe(engine::ClassBuilder<GameController>& b);

  void onCreate() override;
  void onRemove() override;
  void onStart() override;
  void onUpdate() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void GameOver();
  void DecreaseClonesCount(int type);
  void UpdateStat(int matNo);
  void SaveStats();
  int GetScore() const { return round_.balance; }
  void SetScore(int score);
  int GetEnemyCount() const;
  // Seconds a game lasts to be won, and the game's own clock (it stands while the game waits).
  static constexpr float kWinSeconds = 185.0f;
  float Played() const { return elapsed(); }
  // The few seconds before the first ball of a game.
  bool InStartDelay() const { return !isDelayed; }
  // Lost (continue offer or results) or won: only the dialogs' own buttons lead on.
  bool IsLostOrWon() const { return isLost || isWon; }
  // A ball reached the player and the offer stands: neither paid nor given up.
  bool IsContinueOffered() const { return isLost && !isKilled; }

  void PauseGame();
  void ResumeGame();
  void PauseEnemies();
  void ResumeEnemies();
  void DestroyEnemies();
  void ResetGame();
  void ResetCameras();

  engine::GameObject* cameraPause = nullptr;
  engine::GameObject* camera = nullptr;
  engine::GameObject* cameraEnd = nullptr;
  bool isKilled = false;
  bool enemyDestroyEnabled = true;

  // The state of the game under way.
  Round& round() { return round_; }
  const Round& round() const { return round_; }

 private:
  static const std::array<const char*, 3> kLaunchAxes;

  // What balls, the dialogs and the video tell the game.
  bool onHit(int templateNo, int colour) override;
  bool onEscaped(int templateNo) override;
  bool onContinued() override;

  const engine::Material* GetMaterial(int matNo) const;
  void Success();

  float now() const;
  float elapsed() const;
  void holdClock();
  void releaseClock();
  void setUp();
  void applyMapTable();
  void drawWaits();
  void tap();
  void spawnStage();
  void spawn(int n);
  void launch(engine::RigidBody& body) const;
  void rampStage();
  void takeStep(int n);
  void writeStep(int n);
  void successStage();
  void writeResults(const game::SceneLookup& find, int seconds);
  void writeBest(const game::SceneLookup& find, const char* key, int stored, int value, const char* textName);
  void showScore(const game::SceneLookup& find);
  void storeScore(const game::SceneLookup& find, int earned);
  void setText(const game::SceneLookup& find, const char* objectName, int value) const;
  std::array<std::vector<engine::GameObject*>, BallTable::kBalls> findBalls() const;

  Round round_;
  float delayTime = 3.0f;
  bool isDelayed = false;
  float minTimeDelta = 1.5f;
  float maxTimeDelta = 2.5f;
  float minTimeDeltaInit = 0.0f;
  float maxTimeDeltaInit = 0.0f;
  float randomMatMin = 0.0f;
  float randomMatMax = ColourTable::kDrawTop;
  engine::Vec3 force;
  engine::Vec3 velocity;
  engine::Vec3 forceInit;
  engine::Vec3 velocityInit;
  int clonesLimit = 20;
  int clonesLimitInit = 0;
  int currentLvl = 0;
  bool applyForce = false;
  bool applyVelocity = false;
  bool enemyCreate = false;
  // A lost game (ball reached the player, or game over) must not be won by
  // the clock while its dialog or results are shown.
  bool isLost = false;
  bool isWon = false;
};

}  // namespace game
