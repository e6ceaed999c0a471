// GameController: set-up, the four stages of a frame, rewards and endings,
// pause and restart.
#include "game/gameplay/GameController.h"

#include <array>
#include <climits>
#include <cstdint>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/store/PrefStore.h"
#include "engine/physics/RigidBody.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/SceneLookup.h"
#include "game/actors/BallTable.h"
#include "game/actors/ColourMark.h"
#include "game/actors/Ball.h"
#include "game/actors/Gate.h"
#include "game/hud/StepAnnouncer.h"
#include "game/hud/SpeedGauge.h"
#include "game/hud/SuccessMoment.h"
#include "game/hud/RewardText.h"
#include "game/maps/MapTable.h"
#include "game/maps/RampTable.h"
#include "game/state/PrefKeys.h"

namespace game {

using engine::GameObject;
using engine::Vec3;

namespace {

constexpr float kTapLength = 500.0f;
constexpr Vec3 kSpawnOffset{0.0f, 0.0f, -2.0f};
constexpr float kStepSeconds = 15.0f;
constexpr float kSpawningEnds = 180.0f;
constexpr float kGameWon = GameController::kWinSeconds;
constexpr const char* kGates[] = {"Cube.001", "Cube.002", "Cube.003", "Cube.004", "Cube.005"};

void setActive(GameObject* object, bool on) {
  if (object) object->setActive(on);
}

// Coin sums stop at the largest int instead of wrapping.
int addCoins(int a, int b) {
  std::int64_t sum = static_cast<std::int64_t>(a) + b;
  if (sum > INT_MAX) return INT_MAX;
  if (sum < INT_MIN) return INT_MIN;
  return static_cast<int>(sum);
}

}  // namespace

namespace {

std::string numbered(const char* before, int n, const char* after) { return before + std::to_string(n) + after; }

}  // namespace

// The names are those the scenes and dumps carry, in the order they were
// declared; each numbered family follows its table, so a row more there is a
// field more here.
void GameController::describe(engine::ClassBuilder<GameController>& b) {
  using engine::Access;
  using PM = GameController;
  constexpr Access Private = Access::Private;
  b.field("cameraPause", &PM::cameraPause).field("camera", &PM::camera).field("cameraEnd", &PM::cameraEnd);
  b.fieldAt("ballCountScore", [](auto& g) -> auto& { return g.round_.balance; }, Private)
      .fieldAt("iniTime", [](auto& g) -> auto& { return g.round_.start; })
      .field("isKilled", &PM::isKilled)
      .field("enemyDestroyEnabled", &PM::enemyDestroyEnabled);
  for (int c : ColourTable::fieldOrder())
    b.fieldAt(ColourTable::at(c).materialField, [c](auto& g) -> auto& { return g.round_.tally(c).material; });
  b.field("delayTime", &PM::delayTime, Private).field("isDelayed", &PM::isDelayed, Private);
  for (int n = 1; n <= BallTable::kBalls; ++n)
    b.fieldAt(numbered("enemy", n, "InitTime"), [n](auto& g) -> auto& { return g.round_.spawner(n).lastSpawn; },
              Private);
  for (int n = 1; n <= BallTable::kBalls; ++n)
    b.fieldAt(numbered("enemy", n, "DelayTime"), [n](auto& g) -> auto& { return g.round_.spawner(n).wait; }, Private);
  b.field("minTimeDelta", &PM::minTimeDelta, Private)
      .field("maxTimeDelta", &PM::maxTimeDelta, Private)
      .field("minTimeDeltaInit", &PM::minTimeDeltaInit, Private)
      .field("maxTimeDeltaInit", &PM::maxTimeDeltaInit, Private)
      .field("randomMatMin", &PM::randomMatMin, Private)
      .field("randomMatMax", &PM::randomMatMax, Private);
  // forceX .. velocityZInit: four launch vectors, axis by axis.
  struct Launch {
    const char* stem;
    const char* suffix;
    Vec3 PM::*vector;
  };
  for (const Launch& l : {Launch{"force", "", &PM::force}, Launch{"velocity", "", &PM::velocity},
                          Launch{"force", "Init", &PM::forceInit}, Launch{"velocity", "Init", &PM::velocityInit}})
    for (int axis = 0; axis < 3; ++axis)
      b.fieldAt(std::string(l.stem) + kLaunchAxes[static_cast<std::size_t>(axis)] + l.suffix,
                [vector = l.vector, axis](auto& g) -> auto& {
                  return axis == 0 ? (g.*vector).x : axis == 1 ? (g.*vector).y : (g.*vector).z;
                },
                Private);
  for (int n = 1; n <= BallTable::kBalls; ++n)
    b.fieldAt(numbered("clonesCountEnemy", n, ""), [n](auto& g) -> auto& { return g.round_.spawner(n).live; }, Private);
  b.field("clonesLimit", &PM::clonesLimit, Private).field("clonesLimitInit", &PM::clonesLimitInit, Private);
  for (int n = 1; n <= RampTable::kSteps; ++n)
    b.fieldAt(numbered("increasedDifficulty", n, ""),
              [n](auto& g) -> auto& { return g.round_.stepTaken[static_cast<std::size_t>(n - 1)]; }, Private);
  b.fieldAt("difficultyNo", [](auto& g) -> auto& { return g.round_.step; }, Private);
  for (int c : ColourTable::fieldOrder())
    b.fieldAt(ColourTable::at(c).statsField, [c](auto& g) -> auto& { return g.round_.tally(c).hits; }, Private);
  for (int c = 0; c < ColourTable::kColours; ++c)
    b.fieldAt(ColourTable::at(c).rewardField, [c](auto& g) -> auto& { return g.round_.tally(c).reward; }, Private);
  b.fieldAt("sessionScore", [](auto& g) -> auto& { return g.round_.earned; }, Private)
      .field("currentLvl", &PM::currentLvl, Private)
      .field("applyForce", &PM::applyForce, Private)
      .field("applyVelocity", &PM::applyVelocity, Private);
  for (int n = 1; n <= BallTable::kBalls; ++n)
    b.fieldAt(numbered("gameObjectEnemy", n, ""), [n](auto& g) -> auto& { return g.round_.spawner(n).original; },
              Private);
  b.field("enemyCreate", &PM::enemyCreate, Private)
      .field("isLost", &PM::isLost, Private)
      .field("isWon", &PM::isWon, Private)
      .fieldAt("isHalted", [](auto& g) -> auto& { return g.round_.halted; }, Private)
      .fieldAt("haltedAt", [](auto& g) -> auto& { return g.round_.haltedAt; }, Private);
  b.handler("GameOver", &PM::GameOver)
      .handler("SaveStats", &PM::SaveStats)
      .handler("PauseGame", &PM::PauseGame)
      .handler("ResumeGame", &PM::ResumeGame)
      .handler("PauseEnemies", &PM::PauseEnemies)
      .handler("ResumeEnemies", &PM::ResumeEnemies)
      .handler("DestroyEnemies", &PM::DestroyEnemies)
      .handler("ResetGame", &PM::ResetGame)
      .handler("ResetCameras", &PM::ResetCameras);
}

const std::array<const char*, 3> GameController::kLaunchAxes{"X", "Y", "Z"};

float GameController::now() const { return engine().clock().now(); }

float GameController::elapsed() const { return (round_.halted ? round_.haltedAt : now()) - round_.start; }

void GameController::holdClock() {
  if (round_.halted) return;
  round_.halted = true;
  round_.haltedAt = now();
}

// The held time is taken out of the game: its start and the spawn timers move on by it.
void GameController::releaseClock() {
  if (!round_.halted) return;
  round_.halted = false;
  float held = now() - round_.haltedAt;
  round_.start += held;
  for (Spawner& s : round_.spawners) s.lastSpawn += held;
}

// ---- set-up -----------------------------------------------------------------

void GameController::onCreate() { RoundEvents::of(scene()).attach(*this, gameObject(), *this); }

void GameController::onRemove() { RoundEvents::of(scene()).detach(*this); }

bool GameController::onHit(int templateNo, int colour) {
  DecreaseClonesCount(templateNo);
  UpdateStat(colour);
  return true;
}

bool GameController::onEscaped(int templateNo) {
  DecreaseClonesCount(templateNo);
  return true;
}

bool GameController::onContinued() {
  DestroyEnemies();
  ResumeGame();
  return true;
}

void GameController::onStart() { setUp(); }

void GameController::setUp() {
  engine::PrefStore& store = engine().store();
  const game::SceneLookup find(*this, "onStart");
  enemyCreate = true;
  for (int n = 1; n <= BallTable::kBalls; ++n) round_.spawner(n).original = find.tagged(BallTable::at(n).templateTag);
  store.setInt(prefs::kContinueOffers, 0);
  round_.balance = store.getInt(prefs::kCoinBalance);
  showScore(find);
  currentLvl = store.getInt(prefs::kCurrentMap);
  round_.start = now();
  setActive(cameraEnd, false);
  setActive(camera, true);
  setActive(cameraPause, false);
  for (Spawner& s : round_.spawners) s.lastSpawn = now();
  // Before the map table: the first waits always use the construction bounds.
  drawWaits();
  clonesLimitInit = clonesLimit;
  applyMapTable();
}

void GameController::applyMapTable() {
  const MapSetup* map = MapTable::find(currentLvl);
  if (!map) return;
  const Vec3 vector{map->x, map->y, map->z};
  if (map->launch == Launch::Force) {
    applyForce = true;
    force = forceInit = vector;
  } else {
    applyVelocity = true;
    velocity = velocityInit = vector;
  }
  minTimeDelta = minTimeDeltaInit = map->minTimeDelta;
  maxTimeDelta = maxTimeDeltaInit = map->maxTimeDelta;
}

void GameController::drawWaits() {
  for (Spawner& s : round_.spawners) s.wait = engine().random().range(minTimeDelta, maxTimeDelta);
}

const engine::Material* GameController::GetMaterial(int matNo) const {
  if (!ColourTable::has(matNo)) return nullptr;
  return round_.tally(matNo).material;
}

// ---- per frame ----------------------------------------------------------------

void GameController::onUpdate() {
  tap();
  spawnStage();
  rampStage();
  successStage();
}

void GameController::tap() {
  const engine::Input& input = engine().input();
  if (input.touchCount() < 1 || !enemyDestroyEnabled) return;
  auto* cam = camera ? camera->getComponent<engine::Camera>() : nullptr;
  if (!cam) return;
  Vec3 p = input.pointerPosition();
  const engine::Screen& screen = engine().screen();
  engine::Ray ray = cam->screenPointToRay(p.x, p.y, screen.width(), screen.height());
  auto hit = scene().physics().raycast(ray.origin, ray.direction, kTapLength, BallTable::kLayerMask);
  if (!hit) return;
  if (auto* ball = hit->object->getComponent<Ball>()) ball->DestroyItSelf();
}

void GameController::spawnStage() {
  if (!isDelayed) {
    // The frame that ends the delay spawns nothing and ignores the back key.
    if (elapsed() > delayTime) isDelayed = true;
    return;
  }
  if (enemyDestroyEnabled && enemyCreate) {
    for (int n = 1; n <= BallTable::kBalls; ++n) {
      const Spawner& s = round_.spawner(n);
      if (now() - s.lastSpawn > s.wait && s.live < clonesLimit) {
        spawn(n);
        break;
      }
    }
  }
  // A lost or won game ignores the key: pausing and resuming would continue it for free.
  if (engine().input().keyDown(engine::Key::Escape) && !IsLostOrWon()) PauseGame();
}

void GameController::spawn(int n) {
  Spawner& s = round_.spawner(n);
  ++s.live;
  s.lastSpawn = now();
  s.wait = engine().random().range(minTimeDelta, maxTimeDelta);
  GameObject* original = s.original;
  if (!original) return;
  const engine::Transform& from = original->transform();
  GameObject& ball = scene().instantiate(*original, from.position() + kSpawnOffset, from.rotation());
  int colour = static_cast<int>(engine().random().range(randomMatMin, randomMatMax));
  if (auto* renderer = ball.getComponent<engine::MeshRenderer>()) renderer->material = GetMaterial(colour);
  if (auto* enemy = ball.getComponent<Ball>()) enemy->matNo = colour;
  if (auto* mark = ball.getComponent<ColourMark>()) {
    mark->colour = colour;
    mark->apply();  // the copy is drawn before its first frame
  }
  if (auto* body = ball.getComponent<engine::RigidBody>()) {
    launch(*body);
    body->releaseAll();
  }
  ball.setLayer(BallTable::kLayer);
  ball.setTag(BallTable::at(n).tag);
}

void GameController::launch(engine::RigidBody& body) const {
  if (applyForce) body.addForce(force);
  if (applyVelocity) body.setVelocity(velocity);
}

void GameController::rampStage() {
  float played = elapsed();
  for (int n = 1; n <= RampTable::kSteps; ++n) {
    if (played > kStepSeconds * static_cast<float>(n) && !round_.stepTaken[static_cast<std::size_t>(n - 1)]) {
      takeStep(n);
      return;
    }
  }
  if (played > kSpawningEnds && round_.stepTaken.back()) enemyCreate = false;
}

void GameController::takeStep(int n) {
  writeStep(n);
  round_.stepTaken[static_cast<std::size_t>(n - 1)] = true;
  const game::SceneLookup find(*this, "onUpdate");
  if (auto* text = find.getTagged<StepAnnouncer>("DifText")) text->ActivateAnimation();
  round_.step = n;
  if (auto* gauge = find.getTagged<SpeedGauge>("SpeedInd")) gauge->ActivateAnim(static_cast<float>(n));
  RoundEvents::of(scene()).stepped(n);
}

void GameController::writeStep(int n) {
  const RampStep* step = MapTable::rampStep(currentLvl, n);
  const MapSetup* map = MapTable::find(currentLvl);
  if (!step || !map) return;
  auto write = [](float& field, float value) {
    if (!RampTable::kept(value)) field = value;
  };
  write(minTimeDelta, step->minTimeDelta);
  write(maxTimeDelta, step->maxTimeDelta);
  Vec3& vector = map->launch == Launch::Force ? force : velocity;
  write(vector.x, step->x);
  write(vector.y, step->y);
  write(vector.z, step->z);
  if (!RampTable::kept(step->clonesLimit)) clonesLimit = step->clonesLimit;
}

void GameController::successStage() {
  if (enemyCreate || !(elapsed() > kGameWon) || isLost) return;
  const bool justWon = !isWon;  // the stage runs every frame the dialog shows
  isWon = true;
  holdClock();
  Success();
  PauseEnemies();
  enemyDestroyEnabled = false;
  const game::SceneLookup find(*this, "onUpdate");
  // Once: the dialog's coins may count up from there.
  if (justWon) SuccessMoment::show(find, currentLvl, round_.earned, static_cast<int>(elapsed()));
  // The dialogs live on the service object: a scene without one shows nothing.
  if (!RoundEvents::of(scene()).won()) find.object("InternalServices");  // names it when the scene lacks it
  if (!justWon) return;
  SuccessMoment::burst(find);
  if (auto* sound = find.get<engine::AudioSource>("SuccessSound")) sound->play();
}

// ---- endings, coins, statistics ---------------------------------------------

void GameController::onTriggerEnter(GameObject& other) {
  // One loss, one offer: later entries (a second ball, a contact reported a
  // step late) change nothing until play goes on again.
  if (IsLostOrWon()) return;
  // A ball already on its way out (cleared by a continue or a restart) was
  // touching the trigger before play went on: its late contact is no new loss.
  if (other.removalPending()) return;
  PauseEnemies();
  if (auto* sound = gameObject().getComponent<engine::AudioSource>()) sound->play();
  enemyDestroyEnabled = false;
  isLost = true;
  holdClock();
  // A ball that got there as the game was paused: the loss takes the exit question's place.
  if (cameraPause && cameraPause->activeSelf()) {
    setActive(cameraPause, false);
    setActive(camera, true);
  }
  // Nothing showed the offer: name the service object the dialogs live on, if the scene lacks it.
  if (!RoundEvents::of(scene()).lost()) game::SceneLookup(*this, "onTriggerEnter").object("InternalServices");
}

void GameController::GameOver() {
  if (isKilled) return;
  isKilled = true;
  isLost = true;
  holdClock();
  setActive(cameraEnd, true);
  const game::SceneLookup find(*this, "GameOver");
  setText(find, "CoinsLastText", round_.earned);
  // The time played up to the loss, not the time the offer stood open.
  int seconds = static_cast<int>(elapsed());
  setText(find, "TimeLastText", seconds);
  setText(find, "DifficultyLastText", round_.step);
  writeResults(find, seconds);
  for (int colour : ColourTable::resultsOrder())
    setText(find, ColourTable::at(colour).statsText, round_.tally(colour).hits);
  enemyDestroyEnabled = false;
}

void GameController::writeResults(const game::SceneLookup& find, int seconds) {
  const MapRecordKeys* keys = MapTable::records(currentLvl);
  if (!keys) return;
  engine::PrefStore& store = engine().store();
  int bestScore = store.getInt(keys->score);
  int bestTime = store.getInt(keys->time);
  int bestDifficulty = store.getInt(keys->difficulty);
  writeBest(find, keys->score, bestScore, round_.earned, "CoinsBestText");
  writeBest(find, keys->time, bestTime, seconds, "TimeBestText");
  writeBest(find, keys->difficulty, bestDifficulty, round_.step, "DifficultyBestText");
}

void GameController::writeBest(const game::SceneLookup& find, const char* key, int stored, int value,
                              const char* textName) {
  // A tie keeps the stored record untouched.
  if (stored < value) {
    engine().store().setInt(key, value);
    setText(find, textName, value);
  } else {
    setText(find, textName, stored);
  }
}

void GameController::Success() {
  engine::PrefStore& store = engine().store();
  if (const Unlock* next = MapTable::unlock(currentLvl)) {
    store.setInt(next->key, 1);
    store.setInt(prefs::kCurrentMap, next->nextMap);
  }
  store.setInt(prefs::kReopenMapList, 1);
  store.setInt(prefs::kWonOnce, 1);  // the start's hint is for players who have not won yet
}

void GameController::DecreaseClonesCount(int type) {
  if (type < 1 || type > BallTable::kBalls) return;
  --round_.spawner(type).live;
}

void GameController::UpdateStat(int matNo) {
  int reward = 0;
  if (ColourTable::has(matNo)) {
    ColourTally& t = round_.tally(matNo);
    reward = t.reward;
    ++t.hits;
  }
  round_.balance = addCoins(round_.balance, reward);
  round_.earned = addCoins(round_.earned, reward);
  const game::SceneLookup find(*this, "UpdateStat");
  storeScore(find, reward);
  if (auto* text = find.getTagged<RewardText>("RewTxt")) text->ActivateText(reward);
}

// The game's coins reached the all-time total as they were earned: adding
// `sessionScore` here again would count them twice.
void GameController::SaveStats() { engine().store().setInt(prefs::kCoinBalance, round_.balance); }

void GameController::SetScore(int score) {
  round_.balance = score;
  storeScore(game::SceneLookup(*this, "SetScore"), 0);
}

// Every change of the balance is stored at once, earned coins with the
// all-time total in the same transaction: a closed or killed app keeps both in step.
void GameController::storeScore(const game::SceneLookup& find, int earned) {
  engine::PrefStore& store = engine().store();
  store.setInts({{prefs::kCoinBalance, round_.balance},
                 {prefs::kAllTimeScore, addCoins(store.getInt(prefs::kAllTimeScore), earned)}});
  showScore(find);
}

int GameController::GetEnemyCount() const {
  int count = 0;
  for (const auto& balls : findBalls()) count += static_cast<int>(balls.size());
  return count;
}

void GameController::showScore(const game::SceneLookup& find) {
  if (auto* text = find.getTagged<engine::Text>("Score")) text->content = std::to_string(round_.balance);
}

void GameController::setText(const game::SceneLookup& find, const char* objectName, int value) const {
  if (auto* text = find.get<engine::Text>(objectName)) text->content = std::to_string(value);
}

// ---- pause, continue, restart ---------------------------------------------------

std::array<std::vector<GameObject*>, BallTable::kBalls> GameController::findBalls() const {
  std::array<std::vector<GameObject*>, BallTable::kBalls> lists;
  for (int n = 1; n <= BallTable::kBalls; ++n)
    lists[static_cast<std::size_t>(n - 1)] = scene().findAllWithTag(BallTable::at(n).tag);
  return lists;
}

void GameController::PauseGame() {
  PauseEnemies();
  enemyDestroyEnabled = false;
  holdClock();
  setActive(camera, false);
  setActive(cameraPause, true);
}

void GameController::ResumeGame() {
  ResumeEnemies();
  enemyDestroyEnabled = true;
  // Play goes on again; only a restart lifts a game over.
  if (!isKilled) {
    isLost = false;
    releaseClock();
  }
  setActive(cameraPause, false);
  setActive(camera, true);
}

void GameController::PauseEnemies() {
  for (const auto& balls : findBalls())
    for (GameObject* ball : balls)
      if (auto* body = ball->getComponent<engine::RigidBody>()) body->freezeAll();
}

void GameController::ResumeEnemies() {
  for (const auto& balls : findBalls())
    for (GameObject* ball : balls)
      if (auto* body = ball->getComponent<engine::RigidBody>()) {
        body->releaseAll();
        launch(*body);
      }
}

void GameController::DestroyEnemies() {
  // Each removed ball gives its slot back, so a continued game spawns as before.
  for (const auto& balls : findBalls())
    for (GameObject* ball : balls) {
      if (auto* enemy = ball->getComponent<Ball>()) enemy->ReleaseSlot();
      scene().remove(*ball);
    }
}

void GameController::ResetGame() {
  enemyCreate = true;
  round_.earned = 0;
  isKilled = false;
  isLost = false;
  isWon = false;
  round_.halted = false;
  DestroyEnemies();
  round_.start = now();
  for (Spawner& s : round_.spawners) s.lastSpawn = now();
  // Drawn from the bounds the ended game reached, before they are put back.
  drawWaits();
  minTimeDelta = minTimeDeltaInit;
  maxTimeDelta = maxTimeDeltaInit;
  force = forceInit;
  velocity = velocityInit;
  for (Spawner& s : round_.spawners) s.live = 0;
  clonesLimit = clonesLimitInit;
  const game::SceneLookup find(*this, "ResetGame");
  if (currentLvl == 1)
    for (const char* gate : kGates)
      if (auto* g = find.get<Gate>(gate)) g->ResetGates();
  round_.stepTaken.fill(false);
  // As at the start of the scene: a game lost before its first step reached none.
  round_.step = 0;
  if (auto* gauge = find.getTagged<SpeedGauge>("SpeedInd")) gauge->ActivateAnimDecrease(0.1f);
}

void GameController::ResetCameras() {
  setActive(cameraEnd, false);
  setActive(camera, true);
  setActive(cameraPause, false);
}

}  // namespace game
