// BallSizeMeter: sizes through the game camera's own projection; a ball has
// reached the player when it touches the player's (switched off) trigger box.
#include "game/tools/LiveBall.h"
#include "game/tools/BallSizeMeter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/math/Mat4.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/RoundEvents.h"

namespace game {

namespace {

// Signs are dropped so that a mirrored (negative) scale still gives a size.
float largest(const engine::Vec3& s) { return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}); }

}  // namespace

// Projects both ends of the diameter that runs along the camera's right axis and measures the
// pixels between them.
float BallSizeMeter::acrossMm(const engine::Camera& camera, engine::Vec3 centre, float radius, int w, int h) {
  const engine::Vec3 right = camera.gameObject().transform().rotation().rotate({1.0f, 0.0f, 0.0f});
  const engine::Vec3 a = camera.worldToScreenPoint(centre - right * radius, w, h);
  const engine::Vec3 b = camera.worldToScreenPoint(centre + right * radius, w, h);
  // A point at or behind the camera has no usable projection, and a screen height of zero would
  // divide by zero below.
  if (a.z <= 0.0f || b.z <= 0.0f || h <= 0) return 0.0f;
  // Off the screen it is not seen at all.
  const engine::Vec3 c = camera.worldToScreenPoint(centre, w, h);
  if (c.x < 0.0f || c.y < 0.0f || c.x > static_cast<float>(w) || c.y > static_cast<float>(h)) return 0.0f;
  const float px = std::hypot(b.x - a.x, b.y - a.y);
  // The screen's height stands for kScreenHeightMm: 80 px on a screen 1300 px high is 80 * 65 /
  // 1300 = 4 mm.
  return px * kScreenHeightMm / static_cast<float>(h);
}

float BallSizeMeter::outsideBox(const engine::GameObject& player, engine::Vec3 p) {
  const auto* box = player.getComponent<engine::BoxCollider>();
  const engine::Vec3 local = player.transform().worldToLocal().transformPoint(p);
  const engine::Vec3 half = box ? box->size * 0.5f : engine::Vec3{};
  const engine::Vec3 out{std::max(std::fabs(local.x) - half.x, 0.0f), std::max(std::fabs(local.y) - half.y, 0.0f),
                         std::max(std::fabs(local.z) - half.z, 0.0f)};
  return out.length();
}

std::string BallSizeMeter::describe(const Track& t) {
  char line[200];
  // A ball that has not moved reports 0 % instead of dividing by zero; 12 of 40 units gives 30 %.
  std::snprintf(line, sizeof line,
                "ball size: way %.0f, %.0f %% of it at least %.0f mm across, %.1f mm at its start, %.1f mm at the "
                "player, collider radius %.3g, drawn %.3g",
                t.way, t.way > 0.0f ? 100.0f * t.wayBig / t.way : 0.0f, kLeastMm, t.firstMm, t.lastMm, t.collider,
                t.drawn);
  return line;
}

void BallSizeMeter::frame(engine::Engine& engine) {
  if (!on_ || !engine.hasScene()) return;
  ++frame_;
  GameController* game = RoundEvents::of(engine.scene()).controller();
  engine::GameObject* player = game ? &game->gameObject() : nullptr;
  auto* camera = game && game->camera ? game->camera->getComponent<engine::Camera>() : nullptr;
  if (!camera) return;
  // Repeated each frame, so the player of a newly loaded scene loses its trigger too.
  if (auto* box = player->getComponent<engine::BoxCollider>()) box->setEnabled(false);
  follow(engine, *camera, *player);
}

void BallSizeMeter::follow(engine::Engine& engine, const engine::Camera& camera, const engine::GameObject& player) {
  const int w = engine.screen().width(), h = engine.screen().height();
  for (const auto& object : engine.scene().objects()) {
    engine::GameObject* ball = object.get();
    if (!LiveBall::is(*ball)) continue;
    const auto* mesh = ball->getComponent<engine::MeshRenderer>();
    if (!mesh || !mesh->enabled()) continue;
    const engine::Vec3 at = ball->transform().position();
    // Takes the mesh as one unit across at scale 1, so a scale of 0.8 draws a radius of 0.4.
    const float drawn = 0.5f * largest(ball->transform().lossyScale());
    const float mm = acrossMm(camera, at, drawn, w, h);
    auto it = std::find_if(tracks_.begin(), tracks_.end(), [&](const Track& t) { return t.id == ball->id(); });
    if (it == tracks_.end()) {
      const auto* sphere = ball->getComponent<engine::SphereCollider>();
      // The first sighting only sets the starting point and size; way and arrival count from the
      // next frame.
      tracks_.push_back({ball->id(), at, 0.0f, 0.0f, mm, mm, drawn, sphere ? sphere->radiusValue * largest(ball->transform().lossyScale()) : 0.0f, frame_});
      continue;
    }
    const float step = (at - it->last).length();
    it->way += step;
    // The whole step counts as big or not by the size at its end.
    if (mm >= kLeastMm) it->wayBig += step;
    it->last = at;
    it->lastMm = mm;
    it->frame = frame_;
    // `told` keeps this to one line per track, since the ball rolls on past the player. The way
    // and size are updated first, so the line includes this frame.
    if (!it->told && outsideBox(player, at) <= drawn) {
      it->told = true;
      engine.log().write(describe(*it));
    }
  }
  // Runs after the loop has stamped the balls still in view; a ball that was gone or hidden this
  // frame loses its track and would start afresh.
  std::erase_if(tracks_, [this](const Track& t) { return t.frame != frame_; });
}

}  // namespace game
