// EdgeWarning: one pass over the ball layer's objects a frame, no allocation; the
// sound is armed again only after a second and a half with no ball near, so
// a crowd of balls arriving together warns once.
#include "game/hud/EdgeWarning.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/RoundEvents.h"

namespace game {

namespace {

constexpr float kRearm = 1.5f;
constexpr float kLeast = 0.35f;  // the glow's alpha as a ball enters the last fifth
constexpr float kSpawnDrop = -2.0f;  // copies start this far along z from their template

}  // namespace

void EdgeWarning::describe(engine::ClassBuilder<EdgeWarning>& b) {
  using engine::Access;
  b.field("view", &EdgeWarning::view)
      .field("left", &EdgeWarning::left)
      .field("right", &EdgeWarning::right)
      .field("bottom", &EdgeWarning::bottom)
      .field("warned", &EdgeWarning::warned, Access::Private)
      .field("leftLevel", &EdgeWarning::leftLevel, Access::Private)
      .field("rightLevel", &EdgeWarning::rightLevel, Access::Private)
      .field("bottomLevel", &EdgeWarning::bottomLevel, Access::Private);
}

float EdgeWarning::way(float spawnToBox, float ballToBox) {
  return spawnToBox > 0.0f ? 1.0f - ballToBox / spawnToBox : 1.0f;
}

float EdgeWarning::toBox(const engine::Mat4& toLocal, const engine::Mat4& toWorld, const engine::Vec3& size,
                         const engine::Vec3& p) {
  const engine::Vec3 local = toLocal.transformPoint(p);
  const engine::Vec3 half = size * 0.5f;
  const engine::Vec3 inside{std::clamp(local.x, -half.x, half.x), std::clamp(local.y, -half.y, half.y),
                            std::clamp(local.z, -half.z, half.z)};
  return (toWorld.transformPoint(inside) - p).length();
}

float EdgeWarning::nearness(float w) {
  if (w < kLastFifth) return -1.0f;
  return std::min(1.0f, (w - kLastFifth) / (1.0f - kLastFifth));
}

float EdgeWarning::boxDistance(const engine::Vec3& p) const {
  const engine::Transform& t = player_->transform();
  return toBox(t.worldToLocal(), t.localToWorld(), boxSize_, p);
}

float EdgeWarning::way(const engine::GameObject& ball) const {
  const int n = BallTable::number(ball.tag());
  return n == 0 ? 0.0f : wayOf(n, ball.transform().position());
}

float EdgeWarning::wayOf(int n, const engine::Vec3& p) const {
  if (!player_) return 0.0f;
  return way(spawnToBox_[static_cast<std::size_t>(n - 1)], boxDistance(p));
}

// The player's box is where a ball ends the game: measured from it, a ball
// entering a wide or turned box at its side is as near as one at its middle.
void EdgeWarning::onStart() {
  player_ = scene().findWithTag("Player");
  if (const auto* box = player_ ? player_->getComponent<engine::BoxCollider>() : nullptr) boxSize_ = box->size;
  ready_ = player_ != nullptr;
  if (!ready_) return show({});
  const engine::Transform& box = player_->transform();
  boxCentre_ = box.position();
  // The box's farthest corner from its centre bounds how far inside a point can be.
  const engine::Vec3 half = boxSize_ * 0.5f;
  const float corner = (box.localToWorld().transformPoint(half) - boxCentre_).length();
  farthest2_ = 0.0f;
  for (int n = 1; n <= BallTable::kBalls && ready_; ++n) {
    const engine::GameObject* from = scene().findWithTag(BallTable::at(n).templateTag);
    if (!from) {
      ready_ = false;
      break;
    }
    const std::size_t i = static_cast<std::size_t>(n - 1);
    spawnToBox_[i] = boxDistance(from->transform().position() + engine::Vec3{0.0f, 0.0f, kSpawnDrop});
    const float reach = corner + (1.0f - kLastFifth) * spawnToBox_[i];
    farFromCentre2_[i] = reach * reach;
    farthest2_ = std::max(farthest2_, farFromCentre2_[i]);
  }
  show({});
}

void EdgeWarning::onUpdate() {
  std::array<float, kSides> level{};
  const GameController* game = RoundEvents::of(scene()).controller();
  // Under the offer, the pause or the results the glow has said its piece.
  if (ready_ && game && game->enemyDestroyEnabled && !game->IsLostOrWon()) measure(level);
  show(level);
  sound(level[kLeft] > 0.0f || level[kRight] > 0.0f || level[kBottom] > 0.0f);
}

void EdgeWarning::measure(std::array<float, kSides>& level) const {
  const auto* cam = view ? view->getComponent<engine::Camera>() : nullptr;
  if (!cam) return;
  const engine::Screen& screen = engine().screen();
  const float w = static_cast<float>(screen.width());
  // Only the ball layer's objects: the scene keeps them, where a walk over
  // some 500 objects a frame was the largest of the in-play effects' costs.
  for (const engine::GameObject* o : scene().onLayer(BallTable::kLayer)) {
    if (!o->activeInHierarchy()) continue;
    const engine::Vec3 at = o->transform().position();
    const engine::Vec3 off = at - boxCentre_;
    // Far from every template's last fifth: not even the tag is read.
    if (off.dot(off) > farthest2_) continue;
    const int n = BallTable::number(o->tag());
    if (n == 0 || off.dot(off) > farFromCentre2_[static_cast<std::size_t>(n - 1)]) continue;  // far: no matrices
    const float near = nearness(wayOf(n, at));
    if (near < 0.0f) continue;
    const float x = cam->worldToScreenPoint(at, screen.width(), screen.height()).x;
    const Side side = x < 0.38f * w ? kLeft : x > 0.62f * w ? kRight : kBottom;
    level[side] = std::max(level[side], kLeast + (1.0f - kLeast) * near);
  }
}

void EdgeWarning::show(const std::array<float, kSides>& level) {
  // Most frames show what the last one did (no ball near): the glows are left as they are.
  if (shownOnce_ && leftLevel == level[kLeft] && rightLevel == level[kRight] && bottomLevel == level[kBottom]) return;
  shownOnce_ = true;
  leftLevel = level[kLeft];
  rightLevel = level[kRight];
  bottomLevel = level[kBottom];
  const std::array<engine::GameObject*, kSides> glows{left, right, bottom};
  for (int s = 0; s < kSides; ++s) {
    auto* image = glows[static_cast<std::size_t>(s)] ? glows[static_cast<std::size_t>(s)]->getComponent<engine::Image>() : nullptr;
    if (!image) continue;
    const float a = level[static_cast<std::size_t>(s)];
    image->setEnabled(a > 0.0f);
    image->color.a = a;
  }
}

void EdgeWarning::sound(bool anyNear) {
  const float now = engine().clock().now();
  if (anyNear) {
    lastNear = now;
    if (warned) return;
    warned = true;
    if (auto* clip = gameObject().getComponent<engine::AudioSource>()) clip->play();
    return;
  }
  if (now - lastNear >= kRearm) warned = false;
}

}  // namespace game
