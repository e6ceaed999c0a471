// AutoPlayer: choice of the ball to tap; a frame without a tap releases the
// finger so that a tap is a press followed by a release.
#include "game/tools/LiveBall.h"
#include "game/tools/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/Camera.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/RigidBody.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLists.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/actors/BallTable.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/RoundEvents.h"

namespace game {

namespace {

// Seconds of physics this frame will run before the tap's ray is cast; fast
// balls move several radii in that time.
float stepsAhead(engine::Engine& engine) {
  double due = std::floor(engine.clock().nowPrecise() / engine::PhysicsScene::kStep + 1e-6);
  double ahead = std::clamp(due - static_cast<double>(engine.physicsSteps()), 0.0,
                            static_cast<double>(engine::Engine::kMaxStepsPerFrame));
  return static_cast<float>(ahead) * engine::PhysicsScene::kStep;
}

bool onScreen(const engine::Vec3& p, const engine::Screen& s) {
  return p.z > 0.0f && p.x >= 0.0f && p.y >= 0.0f && p.x <= static_cast<float>(s.width()) &&
         p.y <= static_cast<float>(s.height());
}

}  // namespace

void AutoPlayer::setMode(Mode mode, std::uint64_t seed, SwipeHand::Settings swipe) {
  if (mode == Mode::Human && mode_ != Mode::Human) hand_.reset(seed);
  if (mode == Mode::Swipe) {
    swipe_.reset(seed, swipe);
    delayed_.clear();
  }
  mode_ = mode;
}

void AutoPlayer::setSweep(SweepHand::Settings sweep) {
  sweep_.reset(sweep);
  mode_ = Mode::Sweep;
}

void AutoPlayer::feed(engine::Engine& engine) {
  engine::Input& input = engine.input();
  const bool human = mode_ == Mode::Human;
  if (framesSinceTap_ < kFramesPerTap) ++framesSinceTap_;
  if (human) hand_.beginFrame(engine.clock().nowPrecise());
  GameController* game = enabled() && engine.hasScene() ? RoundEvents::of(engine.scene()).controller() : nullptr;
  engine::GameObject* player = game ? &game->gameObject() : nullptr;
  if (mode_ == Mode::Swipe) return feedSwipe(engine, player, game);
  if (mode_ == Mode::Sweep) return feedSweep(engine, game);
  const bool may = game && game->enemyDestroyEnabled && (human ? hand_.ready() : framesSinceTap_ >= kFramesPerTap);
  std::optional<engine::Vec3> point;
  // The hand keeps track of every ball in view, whether it may tap or not.
  if (may || (human && game)) point = target(engine, *player, *game);
  if (point && human && may) {
    point = hand_.tap(*point);
    // Its aim error must not land the release on a button either.
    if (engine::UiSystem::buttonAt(order_, point->x, point->y, engine.screen().height())) point.reset();
  }
  if (!point || !may) return lift(input);
  press(input, *point);
}

void AutoPlayer::feedSwipe(engine::Engine& engine, engine::GameObject* player, GameController* game) {
  engine::Input& input = engine.input();
  swipe_.beginFrame(engine.clock().nowPrecise(), static_cast<float>(engine.screen().height()));
  if (!game) return lift(input);
  if (!game->enemyDestroyEnabled) {
    // A dialog or the pause view: the finger leaves the glass at once; a
    // button is used only by a tap of its own. What was seen before is stale.
    delayed_.clear();
    if (touching_) return lift(input);
    return useDialog(engine);
  }
  swipe_.dialogGone();
  const std::optional<engine::Vec3> aim = believed(engine, *player, *game);
  if (!aim && !touching_) return;  // nothing to go for yet
  slideTo(engine, swipe_.slide(aim ? *aim : swipe_.at()));
}

void AutoPlayer::feedSweep(engine::Engine& engine, GameController* game) {
  // Blind: it never looks at a ball, and it leaves a dialog as it is.
  if (!game || !game->enemyDestroyEnabled) return lift(engine.input());
  const engine::Screen& s = engine.screen();
  slideTo(engine, sweep_.at(engine.clock().nowPrecise(), s.width(), s.height()));
}

void AutoPlayer::slideTo(engine::Engine& engine, engine::Vec3 p) {
  // The hand moves on above the glass until it is clear of the button.
  if (!touching_ && engine::UiSystem::buttonAt(engine.scene(), p.x, p.y, engine.screen().height())) return;
  press(engine.input(), p);
}

std::optional<engine::Vec3> AutoPlayer::believed(engine::Engine& engine, const engine::GameObject& player,
                                                 const GameController& game) {
  auto* camera = game.camera ? game.camera->getComponent<engine::Camera>() : nullptr;
  if (!camera) return std::nullopt;
  const engine::Screen& screen = engine.screen();
  const double now = engine.clock().nowPrecise();
  view_.look(engine.scene(), screen, *camera, player.transform().position(), DelayedSight::kBallsPerFrame, seen_);
  delayed_.record(now, seen_);
  const std::optional<SeenBall> ball = delayed_.nearest(now, swipe_.settings().reaction);
  if (!ball) return std::nullopt;
  engine::Vec3 p = camera->worldToScreenPoint(ball->position, screen.width(), screen.height());
  if (p.z <= 0.0f) return std::nullopt;
  // A ball believed past the edge is followed along the edge.
  p.x = std::clamp(p.x, 0.0f, static_cast<float>(screen.width()));
  p.y = std::clamp(p.y, 0.0f, static_cast<float>(screen.height()));
  return p;
}

void AutoPlayer::useDialog(engine::Engine& engine) {
  engine::Button* pay = engine::UiSystem::buttonForHandler(engine.scene(), "OnClickContinue");
  if (!pay || !swipe_.readDialog()) return;
  auto* rect = pay->gameObject().getComponent<engine::RectTransform>();
  if (!rect) return;
  const engine::ScreenRect r = rect->rect(engine.screen().height());
  engine.log().write("autoplay swipe: taps OnClickContinue");
  press(engine.input(), {r.x + r.w / 2, r.y + r.h / 2, 0.0f});
  swipe_.dialogGone();
}

void AutoPlayer::press(engine::Input& input, engine::Vec3 p) {
  lastX_ = p.x;
  lastY_ = p.y;
  framesSinceTap_ = 0;
  touching_ = true;
  input.setTouch(true, lastX_, lastY_);
}

void AutoPlayer::lift(engine::Input& input) {
  // Only end our own tap: a script's or the mouse's touch is not ours to lift.
  if (touching_) input.setTouch(false, lastX_, lastY_);
  touching_ = false;
}

std::optional<engine::Vec3> AutoPlayer::target(engine::Engine& engine, const engine::GameObject& player,
                                               const GameController& game) {
  auto* camera = game.camera ? game.camera->getComponent<engine::Camera>() : nullptr;
  if (!camera) return std::nullopt;
  // The tapping hand sees every ball in view and goes only for those seen long enough.
  const bool human = mode_ == Mode::Human;
  engine::Scene& scene = engine.scene();
  const engine::Screen& screen = engine.screen();
  engine::Vec3 home = player.transform().position();
  float lead = stepsAhead(engine);
  std::optional<engine::Vec3> best;
  float bestDistance = std::numeric_limits<float>::max();
  int bestTag = 0;
  bool haveOrder = false;
  // One walk over the objects, not one tag search per colour: a tie in
  // distance goes to the earlier tag, then the earlier object, as before.
  for (engine::GameObject* ball : scene.onLayer(BallTable::kLayer)) {
    if (!LiveBall::is(*ball)) continue;
    const int tag = BallTable::number(ball->tag());
    engine::Vec3 at = ball->transform().position();
    if (auto* body = ball->getComponent<engine::RigidBody>()) at += body->velocity() * lead;
    float distance = (at - home).length();
    const bool farther = distance > bestDistance || (distance == bestDistance && tag >= bestTag);
    if (!human && farther) continue;
    engine::Vec3 p = camera->worldToScreenPoint(at, screen.width(), screen.height());
    // A release over a button would press it: leave such balls alone.
    if (!onScreen(p, screen)) continue;
    // The hand sees every ball in view, the nearest or not.
    if (human && (!hand_.sight(ball->id()) || farther)) continue;
    if (!haveOrder) {
      engine::UiSystem::drawOrder(scene, order_);
      engine::UiSystem::touchTargets(order_, screen.height(), touchTargets_);
    }
    haveOrder = true;
    if (engine::UiSystem::buttonAt(touchTargets_, p.x, p.y)) continue;
    best = p;
    bestDistance = distance;
    bestTag = tag;
  }
  return best;
}

}  // namespace game
