// PlayerManager: the game controller on the player object. Owns one game on
// a map: set-up, taps, spawning, the difficulty ramp, rewards, endings, pause.
#pragma once

#include <array>
#include <vector>

#include "engine/core/ComponentOf.h"
#include "engine/core/GameObject.h"
#include "engine/core/Material.h"
#include "engine/core/ClassBuilder.h"
#include "game/actors/BallTable.h"
#include "game/actors/ColourTable.h"

namespace engine {
class RigidBody;
}
namespace game {
class SceneLookup;
}

class PlayerManager : public engine::ComponentOf<PlayerManager> {
 public:
  static void describe(engine::ClassBuilder<PlayerManager>& b);

  void onStart() override;
  void onUpdate() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void GameOver();
  void DecreaseClonesCount(int type);
  void UpdateStat(int matNo);
  void SaveStats();
  int GetScore() const { return ballCountScore; }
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

 private:
  int ballCountScore = 0;

 public:
  float iniTime = 0.0f;
  bool isKilled = false;
  bool enemyDestroyEnabled = true;
  const engine::Material* greenBallMat = nullptr;
  const engine::Material* redBallMat = nullptr;
  const engine::Material* blueBallMat = nullptr;
  const engine::Material* orangeBallMat = nullptr;
  const engine::Material* yellowBallMat = nullptr;
  const engine::Material* pinkBallMat = nullptr;

 private:
  struct TemplateSlot;
  struct Colour;
  static const std::array<TemplateSlot, BallTable::kBalls> kTemplates;
  static const std::array<Colour, ColourTable::kColours> kColours;
  static const std::array<bool PlayerManager::*, 10> kStepFlags;

  // The slot of template 1 to 5.
  static const TemplateSlot& slot(int n);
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

  float delayTime = 3.0f;
  bool isDelayed = false;
  float enemy1InitTime = 0.0f;
  float enemy2InitTime = 0.0f;
  float enemy3InitTime = 0.0f;
  float enemy4InitTime = 0.0f;
  float enemy5InitTime = 0.0f;
  float enemy1DelayTime = 0.0f;
  float enemy2DelayTime = 0.0f;
  float enemy3DelayTime = 0.0f;
  float enemy4DelayTime = 0.0f;
  float enemy5DelayTime = 0.0f;
  float minTimeDelta = 1.5f;
  float maxTimeDelta = 2.5f;
  float minTimeDeltaInit = 0.0f;
  float maxTimeDeltaInit = 0.0f;
  float randomMatMin = 0.0f;
  float randomMatMax = ColourTable::kDrawTop;
  float forceX = 0.0f;
  float forceY = 0.0f;
  float forceZ = 0.0f;
  float velocityX = 0.0f;
  float velocityY = 0.0f;
  float velocityZ = 0.0f;
  float forceXInit = 0.0f;
  float forceYInit = 0.0f;
  float forceZInit = 0.0f;
  float velocityXInit = 0.0f;
  float velocityYInit = 0.0f;
  float velocityZInit = 0.0f;
  int clonesCountEnemy1 = 0;
  int clonesCountEnemy2 = 0;
  int clonesCountEnemy3 = 0;
  int clonesCountEnemy4 = 0;
  int clonesCountEnemy5 = 0;
  int clonesLimit = 20;
  int clonesLimitInit = 0;
  bool increasedDifficulty1 = false;
  bool increasedDifficulty2 = false;
  bool increasedDifficulty3 = false;
  bool increasedDifficulty4 = false;
  bool increasedDifficulty5 = false;
  bool increasedDifficulty6 = false;
  bool increasedDifficulty7 = false;
  bool increasedDifficulty8 = false;
  bool increasedDifficulty9 = false;
  bool increasedDifficulty10 = false;
  int difficultyNo = 0;
  int greenBallStats = 0;
  int redBallMatStats = 0;
  int blueBallMatStats = 0;
  int orangeBallMatStats = 0;
  int yellowBallMatStats = 0;
  int pinkBallMatStats = 0;
  int greenReward = ColourTable::at(0).reward;
  int redReward = ColourTable::at(1).reward;
  int blueReward = ColourTable::at(2).reward;
  int pinkReward = ColourTable::at(3).reward;
  int orangeReward = ColourTable::at(4).reward;
  int yellowReward = ColourTable::at(5).reward;
  int sessionScore = 0;
  int currentLvl = 0;
  bool applyForce = false;
  bool applyVelocity = false;
  engine::GameObject* gameObjectEnemy1 = nullptr;
  engine::GameObject* gameObjectEnemy2 = nullptr;
  engine::GameObject* gameObjectEnemy3 = nullptr;
  engine::GameObject* gameObjectEnemy4 = nullptr;
  engine::GameObject* gameObjectEnemy5 = nullptr;
  bool enemyCreate = false;
  // A lost game (ball reached the player, or game over) must not be won by
  // the clock while its dialog or results are shown.
  bool isLost = false;
  bool isWon = false;
  // The game's clock stands still while the game waits for the player
  // (paused, lost or won); play goes on from where it stood.
  bool isHalted = false;
  float haltedAt = 0.0f;
};
