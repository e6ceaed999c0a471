// PlayerManager: set-up, the four stages of a frame, rewards and endings,
// pause and restart.
#include "game/gameplay/PlayerManager.h"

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
#include "game/actors/EnemyManager2.h"
#include "game/actors/GateManager.h"
#include "game/hud/GamePlayControls.h"
#include "game/hud/RewardTextAnimator.h"
#include "game/hud/SpeedIndicatorAnim.h"
#include "game/hud/SuccessMoment.h"
#include "game/hud/TextManager.h"
#include "game/maps/MapTable.h"
#include "game/maps/RampTable.h"
#include "game/state/PrefKeys.h"

using engine::GameObject;
using engine::Vec3;

namespace {

// The longest reach of a tap's ray: a ball further from the camera than this is not hit.
constexpr float kTapLength = 500.0f;
// Added to the template's position as it stands, without turning it by the template's rotation.
constexpr Vec3 kSpawnOffset{0.0f, 0.0f, -2.0f};
// Step n of the ramp falls due once the played time passes 15 * n seconds: step 1 after 15, step
// 10 after 150.
constexpr float kStepSeconds = 15.0f;
// Spawning stops 5 seconds before the win at 185, so the last balls still have to be survived.
// successStage waits for the stop, so a value above kWinSeconds would put the win off.
constexpr float kSpawningEnds = 180.0f;
constexpr float kGameWon = PlayerManager::kWinSeconds;
// Object names that ResetGame looks up, on map 1 alone.
constexpr const char* kGates[] = {"Cube.001", "Cube.002", "Cube.003", "Cube.004", "Cube.005"};

// Accepts null, so a camera field that was left unset is skipped instead of crashing.
void setActive(GameObject* object, bool on) {
  if (object) object->setActive(on);
}

// Coin sums stop at the largest int instead of wrapping.
int addCoins(int a, int b) {
  // Widened before adding: two ints always fit in 64 bits, so the sum is exact and the checks
  // below see the true value. INT_MAX plus 5 gives INT_MAX.
  std::int64_t sum = static_cast<std::int64_t>(a) + b;
  if (sum > INT_MAX) return INT_MAX;
  if (sum < INT_MIN) return INT_MIN;
  return static_cast<int>(sum);
}

}  // namespace

// The controller's fields of each BallTable row, in the table's order.
struct PlayerManager::TemplateSlot {
  // Pointers to members, not values: the table is shared and constant, and `this->*t.initTime`
  // reaches the field in the controller at hand.
  float PlayerManager::*initTime;
  float PlayerManager::*delayTime;
  int PlayerManager::*count;
  GameObject* PlayerManager::*object;
};

// The controller's fields of each ColourTable row, in the table's order.
struct PlayerManager::Colour {
  // Also pointers to members, so one index finds a colour's reward, its counter and its material
  // together.
  int PlayerManager::*reward;
  int PlayerManager::*stats;
  const engine::Material* PlayerManager::*material;
};

// to_array: a row too many or too few for the table is a compile error, not a null slot.
const std::array<PlayerManager::TemplateSlot, BallTable::kBalls> PlayerManager::kTemplates =
    std::to_array<TemplateSlot>({
    {&PlayerManager::enemy1InitTime, &PlayerManager::enemy1DelayTime,
     &PlayerManager::clonesCountEnemy1, &PlayerManager::gameObjectEnemy1},
    {&PlayerManager::enemy2InitTime, &PlayerManager::enemy2DelayTime,
     &PlayerManager::clonesCountEnemy2, &PlayerManager::gameObjectEnemy2},
    {&PlayerManager::enemy3InitTime, &PlayerManager::enemy3DelayTime,
     &PlayerManager::clonesCountEnemy3, &PlayerManager::gameObjectEnemy3},
    {&PlayerManager::enemy4InitTime, &PlayerManager::enemy4DelayTime,
     &PlayerManager::clonesCountEnemy4, &PlayerManager::gameObjectEnemy4},
    {&PlayerManager::enemy5InitTime, &PlayerManager::enemy5DelayTime,
     &PlayerManager::clonesCountEnemy5, &PlayerManager::gameObjectEnemy5},
});

// A row's index is the colour number: 0 green, 1 red, 2 blue, 3 pink, 4 orange, 5 yellow. The
// reward defaults in the header use the same numbers, so reordering the rows alone would pay the
// wrong reward.
const std::array<PlayerManager::Colour, ColourTable::kColours> PlayerManager::kColours =
    std::to_array<Colour>({
    {&PlayerManager::greenReward, &PlayerManager::greenBallStats, &PlayerManager::greenBallMat},
    {&PlayerManager::redReward, &PlayerManager::redBallMatStats, &PlayerManager::redBallMat},
    {&PlayerManager::blueReward, &PlayerManager::blueBallMatStats, &PlayerManager::blueBallMat},
    {&PlayerManager::pinkReward, &PlayerManager::pinkBallMatStats, &PlayerManager::pinkBallMat},
    {&PlayerManager::orangeReward, &PlayerManager::orangeBallMatStats, &PlayerManager::orangeBallMat},
    {&PlayerManager::yellowReward, &PlayerManager::yellowBallMatStats, &PlayerManager::yellowBallMat},
});

// Takes 1 to kBalls and does not check it: 0 would wrap to a huge index. A caller with a number
// from outside must test it first, as DecreaseClonesCount does.
const PlayerManager::TemplateSlot& PlayerManager::slot(int n) { return kTemplates[static_cast<std::size_t>(n - 1)]; }

// Index n - 1 holds the flag of step n. rampStage and takeStep index it up to RampTable::kSteps,
// so that count must not exceed the ten entries here.
const std::array<bool PlayerManager::*, 10> PlayerManager::kStepFlags{
    &PlayerManager::increasedDifficulty1, &PlayerManager::increasedDifficulty2,
    &PlayerManager::increasedDifficulty3, &PlayerManager::increasedDifficulty4,
    &PlayerManager::increasedDifficulty5, &PlayerManager::increasedDifficulty6,
    &PlayerManager::increasedDifficulty7, &PlayerManager::increasedDifficulty8,
    &PlayerManager::increasedDifficulty9, &PlayerManager::increasedDifficulty10};

void PlayerManager::describe(engine::ClassBuilder<PlayerManager>& b) {
  using engine::Access;
  // The names are plain strings, separate from the C++ identifiers: renaming a member does not
  // rename its entry, and a new member needs a line of its own here.
  b.field("cameraPause", &PlayerManager::cameraPause)
      .field("camera", &PlayerManager::camera)
      .field("cameraEnd", &PlayerManager::cameraEnd)
      .field("ballCountScore", &PlayerManager::ballCountScore, Access::Private)
      .field("iniTime", &PlayerManager::iniTime)
      .field("isKilled", &PlayerManager::isKilled)
      .field("enemyDestroyEnabled", &PlayerManager::enemyDestroyEnabled)
      .field("greenBallMat", &PlayerManager::greenBallMat)
      .field("redBallMat", &PlayerManager::redBallMat)
      .field("blueBallMat", &PlayerManager::blueBallMat)
      .field("orangeBallMat", &PlayerManager::orangeBallMat)
      .field("yellowBallMat", &PlayerManager::yellowBallMat)
      .field("pinkBallMat", &PlayerManager::pinkBallMat)
      .field("delayTime", &PlayerManager::delayTime, Access::Private)
      .field("isDelayed", &PlayerManager::isDelayed, Access::Private)
      .field("enemy1InitTime", &PlayerManager::enemy1InitTime, Access::Private)
      .field("enemy2InitTime", &PlayerManager::enemy2InitTime, Access::Private)
      .field("enemy3InitTime", &PlayerManager::enemy3InitTime, Access::Private)
      .field("enemy4InitTime", &PlayerManager::enemy4InitTime, Access::Private)
      .field("enemy5InitTime", &PlayerManager::enemy5InitTime, Access::Private)
      .field("enemy1DelayTime", &PlayerManager::enemy1DelayTime, Access::Private)
      .field("enemy2DelayTime", &PlayerManager::enemy2DelayTime, Access::Private)
      .field("enemy3DelayTime", &PlayerManager::enemy3DelayTime, Access::Private)
      .field("enemy4DelayTime", &PlayerManager::enemy4DelayTime, Access::Private)
      .field("enemy5DelayTime", &PlayerManager::enemy5DelayTime, Access::Private)
      .field("minTimeDelta", &PlayerManager::minTimeDelta, Access::Private)
      .field("maxTimeDelta", &PlayerManager::maxTimeDelta, Access::Private)
      .field("minTimeDeltaInit", &PlayerManager::minTimeDeltaInit, Access::Private)
      .field("maxTimeDeltaInit", &PlayerManager::maxTimeDeltaInit, Access::Private)
      .field("randomMatMin", &PlayerManager::randomMatMin, Access::Private)
      .field("randomMatMax", &PlayerManager::randomMatMax, Access::Private)
      .field("forceX", &PlayerManager::forceX, Access::Private)
      .field("forceY", &PlayerManager::forceY, Access::Private)
      .field("forceZ", &PlayerManager::forceZ, Access::Private)
      .field("velocityX", &PlayerManager::velocityX, Access::Private)
      .field("velocityY", &PlayerManager::velocityY, Access::Private)
      .field("velocityZ", &PlayerManager::velocityZ, Access::Private)
      .field("forceXInit", &PlayerManager::forceXInit, Access::Private)
      .field("forceYInit", &PlayerManager::forceYInit, Access::Private)
      .field("forceZInit", &PlayerManager::forceZInit, Access::Private)
      .field("velocityXInit", &PlayerManager::velocityXInit, Access::Private)
      .field("velocityYInit", &PlayerManager::velocityYInit, Access::Private)
      .field("velocityZInit", &PlayerManager::velocityZInit, Access::Private)
      .field("clonesCountEnemy1", &PlayerManager::clonesCountEnemy1, Access::Private)
      .field("clonesCountEnemy2", &PlayerManager::clonesCountEnemy2, Access::Private)
      .field("clonesCountEnemy3", &PlayerManager::clonesCountEnemy3, Access::Private)
      .field("clonesCountEnemy4", &PlayerManager::clonesCountEnemy4, Access::Private)
      .field("clonesCountEnemy5", &PlayerManager::clonesCountEnemy5, Access::Private)
      .field("clonesLimit", &PlayerManager::clonesLimit, Access::Private)
      .field("clonesLimitInit", &PlayerManager::clonesLimitInit, Access::Private)
      .field("increasedDifficulty1", &PlayerManager::increasedDifficulty1, Access::Private)
      .field("increasedDifficulty2", &PlayerManager::increasedDifficulty2, Access::Private)
      .field("increasedDifficulty3", &PlayerManager::increasedDifficulty3, Access::Private)
      .field("increasedDifficulty4", &PlayerManager::increasedDifficulty4, Access::Private)
      .field("increasedDifficulty5", &PlayerManager::increasedDifficulty5, Access::Private)
      .field("increasedDifficulty6", &PlayerManager::increasedDifficulty6, Access::Private)
      .field("increasedDifficulty7", &PlayerManager::increasedDifficulty7, Access::Private)
      .field("increasedDifficulty8", &PlayerManager::increasedDifficulty8, Access::Private)
      .field("increasedDifficulty9", &PlayerManager::increasedDifficulty9, Access::Private)
      .field("increasedDifficulty10", &PlayerManager::increasedDifficulty10, Access::Private)
      .field("difficultyNo", &PlayerManager::difficultyNo, Access::Private)
      .field("greenBallStats", &PlayerManager::greenBallStats, Access::Private)
      .field("redBallMatStats", &PlayerManager::redBallMatStats, Access::Private)
      .field("blueBallMatStats", &PlayerManager::blueBallMatStats, Access::Private)
      .field("orangeBallMatStats", &PlayerManager::orangeBallMatStats, Access::Private)
      .field("yellowBallMatStats", &PlayerManager::yellowBallMatStats, Access::Private)
      .field("pinkBallMatStats", &PlayerManager::pinkBallMatStats, Access::Private)
      .field("greenReward", &PlayerManager::greenReward, Access::Private)
      .field("redReward", &PlayerManager::redReward, Access::Private)
      .field("blueReward", &PlayerManager::blueReward, Access::Private)
      .field("pinkReward", &PlayerManager::pinkReward, Access::Private)
      .field("orangeReward", &PlayerManager::orangeReward, Access::Private)
      .field("yellowReward", &PlayerManager::yellowReward, Access::Private)
      .field("sessionScore", &PlayerManager::sessionScore, Access::Private)
      .field("currentLvl", &PlayerManager::currentLvl, Access::Private)
      .field("applyForce", &PlayerManager::applyForce, Access::Private)
      .field("applyVelocity", &PlayerManager::applyVelocity, Access::Private)
      .field("gameObjectEnemy1", &PlayerManager::gameObjectEnemy1, Access::Private)
      .field("gameObjectEnemy2", &PlayerManager::gameObjectEnemy2, Access::Private)
      .field("gameObjectEnemy3", &PlayerManager::gameObjectEnemy3, Access::Private)
      .field("gameObjectEnemy4", &PlayerManager::gameObjectEnemy4, Access::Private)
      .field("gameObjectEnemy5", &PlayerManager::gameObjectEnemy5, Access::Private)
      .field("enemyCreate", &PlayerManager::enemyCreate, Access::Private)
      .field("isLost", &PlayerManager::isLost, Access::Private)
      .field("isWon", &PlayerManager::isWon, Access::Private)
      .field("isHalted", &PlayerManager::isHalted, Access::Private)
      .field("haltedAt", &PlayerManager::haltedAt, Access::Private);
  b.handler("GameOver", &PlayerManager::GameOver)
      .handler("SaveStats", &PlayerManager::SaveStats)
      .handler("PauseGame", &PlayerManager::PauseGame)
      .handler("ResumeGame", &PlayerManager::ResumeGame)
      .handler("PauseEnemies", &PlayerManager::PauseEnemies)
      .handler("ResumeEnemies", &PlayerManager::ResumeEnemies)
      .handler("DestroyEnemies", &PlayerManager::DestroyEnemies)
      .handler("ResetGame", &PlayerManager::ResetGame)
      .handler("ResetCameras", &PlayerManager::ResetCameras);
}

float PlayerManager::now() const { return engine().clock().now(); }

// While the clock is held, the moment of the hold stands in for the present. A game begun at 10
// and held at 50 reads 40 until it is released, however long that takes.
float PlayerManager::elapsed() const { return (isHalted ? haltedAt : now()) - iniTime; }

void PlayerManager::holdClock() {
  // A second hold must not move haltedAt: GameOver holds again after the loss already did, and
  // successStage holds on each frame of a won game. The first moment is the one that counts.
  if (isHalted) return;
  isHalted = true;
  haltedAt = now();
}

// The held time is taken out of the game: its start and the spawn timers move on by it.
void PlayerManager::releaseClock() {
  if (!isHalted) return;
  isHalted = false;
  float held = now() - haltedAt;
  // With iniTime 10, held at 50 and released at 70, the 20 held seconds move iniTime to 30, so
  // elapsed() goes on from 40.
  iniTime += held;
  // The spawn timers compare against now(), not elapsed(). Without this shift the waits would run
  // out during a pause and balls would come due at once on resuming.
  for (const TemplateSlot& t : kTemplates) this->*t.initTime += held;
}

// ---- set-up -----------------------------------------------------------------

void PlayerManager::onStart() { setUp(); }

// The order matters: the score is loaded before it is shown, the map number before applyMapTable,
// and the clock and timers start before any wait is measured against them.
void PlayerManager::setUp() {
  engine::PrefStore& store = engine().store();
  const game::SceneLookup find(*this, "onStart");
  enemyCreate = true;
  for (int n = 1; n <= BallTable::kBalls; ++n) this->*slot(n).object = find.tagged(BallTable::at(n).templateTag);
  store.setInt(prefs::kEnemyPalieteKartu, 0);
  ballCountScore = store.getInt(prefs::kOverallScore);
  showScore(find);
  currentLvl = store.getInt(prefs::kCurrentLvl);
  iniTime = now();
  setActive(cameraEnd, false);
  setActive(camera, true);
  setActive(cameraPause, false);
  for (const TemplateSlot& t : kTemplates) this->*t.initTime = now();
  // Before the map table: the first waits always use the construction bounds.
  drawWaits();
  // Kept before the ramp can change the limit; ResetGame puts it back from here.
  clonesLimitInit = clonesLimit;
  applyMapTable();
}

void PlayerManager::applyMapTable() {
  const MapSetup* map = MapTable::find(currentLvl);
  // For a map without a row neither launch switch is set, so launch() does nothing and the
  // construction bounds stay in force.
  if (!map) return;
  if (map->launch == Launch::Force) {
    applyForce = true;
    // Each value is written twice: the ramp changes only the working field, and ResetGame copies
    // the Init field back over it.
    forceX = forceXInit = map->x;
    forceY = forceYInit = map->y;
    forceZ = forceZInit = map->z;
  } else {
    // Reached for any launch other than Force; each row of the table is either Force or Velocity.
    // Only one of the two switches is set, so a ball gets a force or a velocity, not both.
    applyVelocity = true;
    velocityX = velocityXInit = map->x;
    velocityY = velocityYInit = map->y;
    velocityZ = velocityZInit = map->z;
  }
  minTimeDelta = minTimeDeltaInit = map->minTimeDelta;
  maxTimeDelta = maxTimeDeltaInit = map->maxTimeDelta;
}

void PlayerManager::drawWaits() {
  // Each template draws its own wait, which keeps the five from coming due together when the
  // bounds differ. Road's bounds of 1.0 and 1.0 leave no spread.
  for (const TemplateSlot& t : kTemplates) this->*t.delayTime = engine().random().range(minTimeDelta, maxTimeDelta);
}

// Null for a number that is not a colour; the check also guards the unchecked index into kColours.
const engine::Material* PlayerManager::GetMaterial(int matNo) const {
  if (!ColourTable::has(matNo)) return nullptr;
  return this->*kColours[static_cast<std::size_t>(matNo)].material;
}

// ---- per frame ----------------------------------------------------------------

void PlayerManager::onUpdate() {
  // The ramp runs before the success stage because it clears enemyCreate, which the win needs.
  // Spawning runs before the ramp, so a ball made in the frame of a step still uses the values
  // from before it.
  tap();
  spawnStage();
  rampStage();
  successStage();
}

void PlayerManager::tap() {
  const engine::Input& input = engine().input();
  // enemyDestroyEnabled is off while the game is paused, lost or won, so touches meant for a
  // dialog do not hit the balls behind it.
  if (input.touchCount() < 1 || !enemyDestroyEnabled) return;
  auto* cam = camera ? camera->getComponent<engine::Camera>() : nullptr;
  if (!cam) return;
  Vec3 p = input.pointerPosition();
  const engine::Screen& screen = engine().screen();
  engine::Ray ray = cam->screenPointToRay(p.x, p.y, screen.width(), screen.height());
  // Only the layers in the mask are tested, so objects outside them do not block a tap. spawn()
  // puts each copy on the ball layer for this.
  auto hit = scene().physics().raycast(ray.origin, ray.direction, kTapLength, BallTable::kLayerMask);
  if (!hit) return;
  if (auto* ball = hit->object->getComponent<EnemyManager2>()) ball->DestroyItSelf();
}

void PlayerManager::spawnStage() {
  // Despite its name, isDelayed turns true once the delay is over. Until then this stage does
  // nothing else.
  if (!isDelayed) {
    // The frame that ends the delay spawns nothing and ignores the back key.
    if (elapsed() > delayTime) isDelayed = true;
    return;
  }
  // enemyDestroyEnabled gates spawning as well as taps; enemyCreate goes off for good at the end
  // of the ramp, until a restart.
  if (enemyDestroyEnabled && enemyCreate) {
    for (int n = 1; n <= BallTable::kBalls; ++n) {
      const TemplateSlot& t = slot(n);
      // A template is due when its own wait has passed and it has room: with a start at 100 and a
      // wait of 1.8, just after 101.8, if fewer than clonesLimit of its copies are counted.
      if (now() - this->*t.initTime > this->*t.delayTime && this->*t.count < clonesLimit) {
        spawn(n);
        // One ball a frame at most. If several templates are due, the lowest number goes first and
        // the others follow in later frames, since its timer has just been restarted.
        break;
      }
    }
  }
  // A lost or won game ignores the key: pausing and resuming would continue it for free.
  if (engine().input().keyDown(engine::Key::Escape) && !IsLostOrWon()) PauseGame();
}

void PlayerManager::spawn(int n) {
  const TemplateSlot& t = slot(n);
  // The count and the timer are renewed before the template is checked. A missing template would
  // otherwise stay due in every frame and, having the one spawn per frame, hold back those after
  // it.
  ++(this->*t.count);
  this->*t.initTime = now();
  this->*t.delayTime = engine().random().range(minTimeDelta, maxTimeDelta);
  GameObject* original = this->*t.object;
  if (!original) return;
  const engine::Transform& from = original->transform();
  GameObject& ball = scene().instantiate(*original, from.position() + kSpawnOffset, from.rotation());
  // The cast drops the fraction, so a draw of 3.7 becomes 3, pink. The same number then picks the
  // material, the ball's matNo and its mark, which must agree.
  int colour = static_cast<int>(engine().random().range(randomMatMin, randomMatMax));
  if (auto* renderer = ball.getComponent<engine::MeshRenderer>()) renderer->material = GetMaterial(colour);
  if (auto* enemy = ball.getComponent<EnemyManager2>()) enemy->matNo = colour;
  if (auto* mark = ball.getComponent<ColourMark>()) {
    mark->colour = colour;
    mark->apply();  // the copy is drawn before its first frame
  }
  if (auto* body = ball.getComponent<engine::RigidBody>()) {
    launch(*body);
    body->releaseAll();
  }
  // The layer makes the copy reachable by tap(); the tag is what findBalls searches for, so
  // without it pausing, clearing and counting would miss the ball.
  ball.setLayer(BallTable::kLayer);
  ball.setTag(BallTable::at(n).tag);
}

// Uses the working values, so a ball launched after a ramp step gets that step's push.
// ResumeEnemies calls this too, which means balls already in play take on the new values after a
// pause.
void PlayerManager::launch(engine::RigidBody& body) const {
  if (applyForce) body.addForce({forceX, forceY, forceZ});
  if (applyVelocity) body.setVelocity({velocityX, velocityY, velocityZ});
}

void PlayerManager::rampStage() {
  float played = elapsed();
  for (int n = 1; n <= RampTable::kSteps; ++n) {
    // Takes the earliest step that is due and not yet taken, one per frame. If 50 seconds had
    // passed with none taken, steps 1, 2 and 3 would follow in three successive frames.
    if (played > kStepSeconds * static_cast<float>(n) && !(this->*kStepFlags[static_cast<std::size_t>(n - 1)])) {
      takeStep(n);
      return;
    }
  }
  // Reached only in a frame that took no step. Clearing enemyCreate both stops the spawning and
  // opens the way for successStage.
  if (played > kSpawningEnds && increasedDifficulty10) enemyCreate = false;
}

void PlayerManager::takeStep(int n) {
  writeStep(n);
  // Set even when writeStep found no row for the map: otherwise the step would be taken again,
  // with its animations, in each following frame.
  this->*kStepFlags[static_cast<std::size_t>(n - 1)] = true;
  const game::SceneLookup find(*this, "onUpdate");
  if (auto* text = find.getTagged<RewardTextAnimator>("DifText")) text->ActivateAnimation();
  // The highest step reached; GameOver shows it and enters it for the map's difficulty record.
  difficultyNo = n;
  if (auto* gauge = find.getTagged<SpeedIndicatorAnim>("SpeedInd")) gauge->ActivateAnim(static_cast<float>(n));
}

void PlayerManager::writeStep(int n) {
  const RampStep* step = RampTable::find(currentLvl, n);
  const MapSetup* map = MapTable::find(currentLvl);
  // Without a row for the step or the map the current values stay as they are.
  if (!step || !map) return;
  // A value that RampTable marks as kept leaves its field alone, so a step can change some
  // settings and pass over others.
  auto write = [](float& field, float value) {
    if (!RampTable::kept(value)) field = value;
  };
  write(minTimeDelta, step->minTimeDelta);
  write(maxTimeDelta, step->maxTimeDelta);
  // A step's x, y and z have no kind of their own: the map's launch type decides whether they are
  // forces or velocities.
  bool byForce = map->launch == Launch::Force;
  write(byForce ? forceX : velocityX, step->x);
  write(byForce ? forceY : velocityY, step->y);
  write(byForce ? forceZ : velocityZ, step->z);
  if (!RampTable::kept(step->clonesLimit)) clonesLimit = step->clonesLimit;
}

void PlayerManager::successStage() {
  // A win needs three things: spawning has ended, more than 185 seconds are played and the game is
  // not lost. With the clock held these stay true, so the stage repeats each frame until ResetGame
  // turns enemyCreate on again.
  if (enemyCreate || !(elapsed() > kGameWon) || isLost) return;
  const bool justWon = !isWon;  // the stage runs every frame the dialog shows
  isWon = true;
  // Held before the seconds are read below, so the dialog gets the same time on each repeat
  // instead of one that keeps growing.
  holdClock();
  // Repeating this is harmless to progress: it works from currentLvl, which it does not change, so
  // each call writes the same values and unlocks no further map.
  Success();
  PauseEnemies();
  enemyDestroyEnabled = false;
  const game::SceneLookup find(*this, "onUpdate");
  SuccessMoment::show(find, currentLvl, sessionScore, static_cast<int>(elapsed()));
  if (auto* controls = find.getTagged<GamePlayControls>("Internal")) controls->ShowSuccessDialog();
  // The dialog is asked for in each frame, but the burst and the sound belong to the first one
  // only.
  if (!justWon) return;
  SuccessMoment::burst(find);
  if (auto* sound = find.get<engine::AudioSource>("SuccessSound")) sound->play();
}

// ---- endings, coins, statistics ---------------------------------------------

void PlayerManager::onTriggerEnter(GameObject& other) {
  // One loss, one offer: later entries (a second ball, a contact reported a
  // step late) change nothing until play goes on again.
  if (IsLostOrWon()) return;
  // A ball already on its way out (cleared by a continue or a restart) was
  // touching the trigger before play went on: its late contact is no new loss.
  if (other.removalPending()) return;
  // The balls freeze and taps go off before the offer is shown. isLost then keeps successStage
  // from winning the game and the back key from pausing it.
  PauseEnemies();
  if (auto* sound = gameObject().getComponent<engine::AudioSource>()) sound->play();
  enemyDestroyEnabled = false;
  isLost = true;
  // Fixes the played time at the moment of the loss. If the game was paused already, the earlier
  // moment stays.
  holdClock();
  // A ball that got there as the game was paused: the loss takes the exit question's place.
  if (cameraPause && cameraPause->activeSelf()) {
    setActive(cameraPause, false);
    setActive(camera, true);
  }
  if (auto* controls = game::SceneLookup(*this, "onTriggerEnter").get<GamePlayControls>("InternalServices"))
    controls->ShowContinueDialog();
}

void PlayerManager::GameOver() {
  // The results are written once per game; isKilled stays set until ResetGame clears it.
  if (isKilled) return;
  isKilled = true;
  // Usually set by the trigger already. Set here as well, so that a game ended without a ball
  // reaching the player cannot be won by the clock either.
  isLost = true;
  holdClock();
  setActive(cameraEnd, true);
  const game::SceneLookup find(*this, "GameOver");
  setText(find, "CoinsLastText", sessionScore);
  // The time played up to the loss, not the time the offer stood open.
  int seconds = static_cast<int>(elapsed());
  setText(find, "TimeLastText", seconds);
  setText(find, "DifficultyLastText", difficultyNo);
  writeResults(find, seconds);
  // The list gives only the order of display; each entry is a colour number and so also the index
  // into kColours.
  for (int colour : ColourTable::resultsOrder())
    setText(find, ColourTable::at(colour).statsText, this->*kColours[static_cast<std::size_t>(colour)].stats);
  enemyDestroyEnabled = false;
}

void PlayerManager::writeResults(const game::SceneLookup& find, int seconds) {
  const MapRecordKeys* keys = MapTable::records(currentLvl);
  // A map without record keys keeps no bests, and its three best texts are left as they were.
  if (!keys) return;
  engine::PrefStore& store = engine().store();
  int bestScore = store.getInt(keys->score);
  int bestTime = store.getInt(keys->time);
  int bestDifficulty = store.getInt(keys->difficulty);
  writeBest(find, keys->score, bestScore, sessionScore, "CoinsBestText");
  writeBest(find, keys->time, bestTime, seconds, "TimeBestText");
  writeBest(find, keys->difficulty, bestDifficulty, difficultyNo, "DifficultyBestText");
}

void PlayerManager::writeBest(const game::SceneLookup& find, const char* key, int stored, int value,
                              const char* textName) {
  // A tie keeps the stored record untouched.
  if (stored < value) {
    engine().store().setInt(key, value);
    setText(find, textName, value);
  } else {
    setText(find, textName, stored);
  }
}

void PlayerManager::Success() {
  engine::PrefStore& store = engine().store();
  // Null when the map unlocks nothing; the two flags below are still set. The next map goes to the
  // store only, where setUp reads it, so the running game keeps its own currentLvl.
  if (const Unlock* next = MapTable::unlock(currentLvl)) {
    store.setInt(next->key, 1);
    store.setInt(prefs::kCurrentLvl, next->nextMap);
  }
  store.setInt(prefs::kShowLvl, 1);
  store.setInt(prefs::kWonOnce, 1);  // the start's hint is for players who have not won yet
}

void PlayerManager::DecreaseClonesCount(int type) {
  // Keeps other numbers away from slot(), which does not check them. The lowered count lets
  // spawnStage make another ball of this template once its wait is over.
  if (type < 1 || type > BallTable::kBalls) return;
  --(this->*slot(type).count);
}

void PlayerManager::UpdateStat(int matNo) {
  int reward = 0;
  // A number that is no colour pays 0 and counts in no statistic, yet the score is still stored
  // and the reward text shown with 0.
  if (ColourTable::has(matNo)) {
    const Colour& c = kColours[static_cast<std::size_t>(matNo)];
    reward = this->*c.reward;
    ++(this->*c.stats);
  }
  // The balance and the game's own sum grow by the same reward but live differently: ResetGame
  // clears only sessionScore.
  ballCountScore = addCoins(ballCountScore, reward);
  sessionScore = addCoins(sessionScore, reward);
  const game::SceneLookup find(*this, "UpdateStat");
  storeScore(find, reward);
  if (auto* text = find.getTagged<TextManager>("RewTxt")) text->ActivateText(reward);
}

// The game's coins reached the all-time total as they were earned: adding
// `sessionScore` here again would count them twice.
void PlayerManager::SaveStats() { engine().store().setInt(prefs::kOverallScore, ballCountScore); }

void PlayerManager::SetScore(int score) {
  ballCountScore = score;
  // Earned is 0 because this sets the balance without earning anything: going from 500 to 200
  // leaves the all-time total and sessionScore unchanged.
  storeScore(game::SceneLookup(*this, "SetScore"), 0);
}

// Every change of the balance is stored at once, earned coins with the
// all-time total in the same transaction: a closed or killed app keeps both in step.
void PlayerManager::storeScore(const game::SceneLookup& find, int earned) {
  engine::PrefStore& store = engine().store();
  // The all-time total has no field here: it is read back from the store, raised and written again
  // on each call.
  store.setInts({{prefs::kOverallScore, ballCountScore},
                 {prefs::kAllTimeScore, addCoins(store.getInt(prefs::kAllTimeScore), earned)}});
  showScore(find);
}

int PlayerManager::GetEnemyCount() const {
  int count = 0;
  // Counts the tagged objects found in the scene, not the clonesCount fields, so it shows what is
  // there rather than which slots are taken.
  for (const auto& balls : findBalls()) count += static_cast<int>(balls.size());
  return count;
}

void PlayerManager::showScore(const game::SceneLookup& find) {
  if (auto* text = find.getTagged<engine::Text>("Score")) text->content = std::to_string(ballCountScore);
}

void PlayerManager::setText(const game::SceneLookup& find, const char* objectName, int value) const {
  if (auto* text = find.get<engine::Text>(objectName)) text->content = std::to_string(value);
}

// ---- pause, continue, restart ---------------------------------------------------

std::array<std::vector<GameObject*>, BallTable::kBalls> PlayerManager::findBalls() const {
  // Index n - 1 holds the balls of template n. The scene is searched anew on each call; use the
  // pointers at once and do not keep them, since balls are removed during play.
  std::array<std::vector<GameObject*>, BallTable::kBalls> lists;
  for (int n = 1; n <= BallTable::kBalls; ++n)
    lists[static_cast<std::size_t>(n - 1)] = scene().findAllWithTag(BallTable::at(n).tag);
  return lists;
}

void PlayerManager::PauseGame() {
  // Balls, taps with spawning, and the clock are stopped separately, and all three are needed:
  // freezing the balls alone would let the game time run on to the win.
  PauseEnemies();
  enemyDestroyEnabled = false;
  holdClock();
  setActive(camera, false);
  setActive(cameraPause, true);
}

// Serves both a pause and a continue after a loss: clearing isLost is what takes the offer back,
// and releaseClock does nothing if the clock was not held.
void PlayerManager::ResumeGame() {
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

void PlayerManager::PauseEnemies() {
  for (const auto& balls : findBalls())
    for (GameObject* ball : balls)
      if (auto* body = ball->getComponent<engine::RigidBody>()) body->freezeAll();
}

void PlayerManager::ResumeEnemies() {
  for (const auto& balls : findBalls())
    for (GameObject* ball : balls)
      if (auto* body = ball->getComponent<engine::RigidBody>()) {
        // The pause stores no motion, so each ball is launched again with the current force or
        // velocity rather than given back its earlier speed.
        body->releaseAll();
        launch(*body);
      }
}

void PlayerManager::DestroyEnemies() {
  // Each removed ball gives its slot back, so a continued game spawns as before.
  for (const auto& balls : findBalls())
    for (GameObject* ball : balls) {
      // The slot is released while the ball is still at hand, before its removal is asked for. The
      // lists were gathered beforehand, so removing balls does not disturb the loop.
      if (auto* enemy = ball->getComponent<EnemyManager2>()) enemy->ReleaseSlot();
      scene().remove(*ball);
    }
}

// Puts the game's state back but leaves enemyDestroyEnabled and the cameras alone; ResumeGame and
// ResetCameras see to those. isKilled must be cleared here first, or ResumeGame would not release
// a held clock.
void PlayerManager::ResetGame() {
  enemyCreate = true;
  sessionScore = 0;
  isKilled = false;
  isLost = false;
  isWon = false;
  // Cleared directly, not through releaseClock: iniTime and the spawn timers are all set to the
  // present below, so there is no held time to add.
  isHalted = false;
  DestroyEnemies();
  iniTime = now();
  for (const TemplateSlot& t : kTemplates) this->*t.initTime = now();
  // Drawn from the bounds the ended game reached, before they are put back.
  drawWaits();
  minTimeDelta = minTimeDeltaInit;
  maxTimeDelta = maxTimeDeltaInit;
  forceX = forceXInit;
  forceY = forceYInit;
  forceZ = forceZInit;
  velocityX = velocityXInit;
  velocityY = velocityYInit;
  velocityZ = velocityZInit;
  // Comes after DestroyEnemies, which gives slots back: zeroing first would let those releases
  // push the counts below zero and allow more balls than the limit.
  for (const TemplateSlot& t : kTemplates) this->*t.count = 0;
  clonesLimit = clonesLimitInit;
  const game::SceneLookup find(*this, "ResetGame");
  // The gates named in kGates are put back on map 1 alone; a name that finds no GateManager is
  // skipped.
  if (currentLvl == 1)
    for (const char* gate : kGates)
      if (auto* g = find.get<GateManager>(gate)) g->ResetGates();
  // Belongs with the new iniTime above: with the flags cleared but the old start time kept, the
  // steps already due would all be taken again in successive frames.
  for (bool PlayerManager::*flag : kStepFlags) this->*flag = false;
  // As at the start of the scene: a game lost before its first step reached none.
  difficultyNo = 0;
  if (auto* gauge = find.getTagged<SpeedIndicatorAnim>("SpeedInd")) gauge->ActivateAnimDecrease(0.1f);
}

// Shows the play view and hides the other two; it changes nothing in the game's state, clock or
// balls.
void PlayerManager::ResetCameras() {
  setActive(cameraEnd, false);
  setActive(camera, true);
  setActive(cameraPause, false);
}
