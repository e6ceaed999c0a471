// BallView: one line of sight per ball, through the camera to the ball's
// near side, tested against every drawn object's box (a sphere for round
// meshes) in its own space, after a cheap test against its world bounds.
#include "game/tools/LiveBall.h"
#include "game/tools/BallView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/actors/BallTable.h"
#include "game/tools/BallSizeMeter.h"

namespace game {

namespace {

// Both tests compare with less-than, so an alpha of exactly 0.5 already hides; a mesh with no
// material counts as opaque.
constexpr float kOpaque = 0.5f;  // a HUD picture or a mesh at least this opaque hides what is under it

// The segment a + t (b - a), t in [0, 1], meets the box [low, high].
bool segmentMeetsBox(engine::Vec3 a, engine::Vec3 b, engine::Vec3 low, engine::Vec3 high) {
  // [t0, t1] is the stretch of the segment inside every slab handled so far. Going from x = -2 to
  // x = 2 against [-0.5, 0.5], x narrows it to [0.375, 0.625]; the box is missed once the stretch
  // is empty.
  float t0 = 0.0f, t1 = 1.0f;
  const float from[3] = {a.x, a.y, a.z}, d[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
  const float lo[3] = {low.x, low.y, low.z}, hi[3] = {high.x, high.y, high.z};
  for (int i = 0; i < 3; ++i) {
    // A segment parallel to this slab would divide by almost zero. It is either outside for its
    // whole length or not limited by this axis.
    if (std::fabs(d[i]) < 1e-9f) {
      if (from[i] < lo[i] || from[i] > hi[i]) return false;
      continue;
    }
    float near = (lo[i] - from[i]) / d[i], far = (hi[i] - from[i]) / d[i];
    // Travelling toward the negative side meets the high face first, so entry and exit trade
    // places.
    if (near > far) std::swap(near, far);
    t0 = std::max(t0, near);
    t1 = std::min(t1, far);
    if (t0 > t1) return false;
  }
  return true;
}

// The segment a b comes within `radius` of the segment from (0, -half, 0)
// to (0, half, 0): a capsule, or a sphere when half is 0.
bool segmentMeetsCapsule(engine::Vec3 a, engine::Vec3 b, float half, float radius) {
  // Closest points of two segments (Ericson, Real-Time Collision Detection 5.1.9).
  const engine::Vec3 p{0.0f, -half, 0.0f};
  // With half at 0 the core d2 has no length, so e is 0 and the sphere takes the branches that
  // never divide by e.
  const engine::Vec3 d1 = b - a, d2{0.0f, 2.0f * half, 0.0f}, r = a - p;
  const float a11 = d1.dot(d1), e = d2.dot(d2), f = d2.dot(r);
  float s = 0.0f, t = 0.0f;
  // The line shrinks to a point when the eye is within the ball's radius, as look() then passes
  // the eye as both ends.
  if (a11 <= 1e-12f) {
    t = e > 1e-12f ? std::clamp(f / e, 0.0f, 1.0f) : 0.0f;
  } else {
    const float c = d1.dot(r);
    if (e <= 1e-12f) {
      s = std::clamp(-c / a11, 0.0f, 1.0f);
    } else {
      const float b12 = d1.dot(d2), denom = a11 * e - b12 * b12;
      // Parallel segments have no single closest pair, so s starts at 0 and the t worked out from
      // it picks a partner.
      s = denom > 1e-12f ? std::clamp((b12 * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b12 * s + f) / e;
      // Once t is held to an end of the core, the earlier s no longer belongs to it and is solved
      // again for that end point.
      if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a11, 0.0f, 1.0f);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b12 - c) / a11, 0.0f, 1.0f);
      }
    }
  }
  const engine::Vec3 gap = (a + d1 * s) - (p + d2 * t);
  return gap.dot(gap) <= radius * radius;
}

// The sizes are those of the unit mesh: the capsule's core reaches 0.25 and its radius adds 0.25,
// giving 0.5 up and down but only 0.25 sideways. Scale and rotation are already in the transformed
// end points, so a stretched sphere is still tested as a plain one.
bool meets(BallShape shape, engine::Vec3 a, engine::Vec3 b) {
  switch (shape) {
    case BallShape::Sphere: return segmentMeetsCapsule(a, b, 0.0f, 0.5f);
    case BallShape::Capsule: return segmentMeetsCapsule(a, b, 0.25f, 0.25f);
    case BallShape::Box: break;
  }
  return segmentMeetsBox(a, b, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
}

}  // namespace

void BallView::gatherOccluders(engine::Scene& scene) {
  occluders_.clear();
  const engine::Vec3 unit = {0.5f, 0.5f, 0.5f};
  for (const auto& object : scene.objects()) {
    const engine::GameObject& o = *object;
    // Balls never hide one another. This asks less than LiveBall::is, so a ball already on its way
    // out hides nothing either.
    if (o.layer() == BallTable::kLayer && BallTable::number(o.tag()) != 0) continue;
    if (o.layer() == kEffectsLayer) continue;
    auto* mesh = o.getComponent<engine::MeshRenderer>();
    if (!mesh || !mesh->enabled() || !o.activeInHierarchy()) continue;
    // Glass (a see-through roof) shows what lies behind it.
    if (mesh->material && mesh->material->color.a < kOpaque) continue;
    const engine::Mat4& toWorld = o.transform().localToWorld();
    Occluder c;
    c.toLocal = o.transform().worldToLocal();
    c.shape = mesh->mesh == engine::MeshKind::Sphere    ? BallShape::Sphere
              : mesh->mesh == engine::MeshKind::Capsule ? BallShape::Capsule
                                                        : BallShape::Box;
    // Corner 0 seeds both bounds; in the loop bits 1, 2 and 4 of the counter choose the sign of x,
    // y and z, so corner 5 is (+, -, +). For a rotated object these bounds are larger than the
    // object, which is why a hit on them only leads to the exact test.
    c.low = c.high = toWorld.transformPoint({-0.5f, -0.5f, -0.5f});
    for (int corner = 1; corner < 8; ++corner) {
      const engine::Vec3 p = toWorld.transformPoint({corner & 1 ? unit.x : -unit.x, corner & 2 ? unit.y : -unit.y,
                                                     corner & 4 ? unit.z : -unit.z});
      c.low = {std::min(c.low.x, p.x), std::min(c.low.y, p.y), std::min(c.low.z, p.z)};
      c.high = {std::max(c.high.x, p.x), std::max(c.high.y, p.y), std::max(c.high.z, p.z)};
    }
    occluders_.push_back(c);
  }
}

bool BallView::blocked(engine::Vec3 eye, engine::Vec3 to) const {
  for (const Occluder& c : occluders_) {
    if (!segmentMeetsBox(eye, to, c.low, c.high)) continue;
    // A straight line stays straight under the transform, so moving its two ends into the object's
    // space is enough.
    const engine::Vec3 a = c.toLocal.transformPoint(eye), b = c.toLocal.transformPoint(to);
    if (meets(c.shape, a, b)) return true;
  }
  return false;
}

bool BallView::underPicture(engine::Vec3 p, int h) const {
  // The list is the one look() has just filled. Its order does not matter here, since one covering
  // picture suffices.
  for (engine::GameObject* o : order_) {
    auto* image = o->getComponent<engine::Image>();
    if (!image || !image->enabled() || image->color.a < kOpaque || o->layer() == kEffectsLayer) continue;
    auto* rect = o->getComponent<engine::RectTransform>();
    if (rect && rect->rect(h).contains(p.x, p.y)) return true;
  }
  return false;
}

void BallView::look(engine::Scene& scene, const engine::Screen& screen, const engine::Camera& camera,
                    engine::Vec3 home, std::size_t most, std::vector<SeenBall>& out) {
  out.clear();
  candidates_.clear();
  const int w = screen.width(), h = screen.height();
  for (const auto& object : scene.objects()) {
    engine::GameObject* ball = object.get();
    if (!LiveBall::is(*ball)) continue;
    const engine::Vec3 at = ball->transform().position();
    const float radius = 0.5f * ball->transform().lossyScale().x;
    if (BallSizeMeter::acrossMm(camera, at, radius, w, h) < kLeastMm) continue;
    candidates_.push_back({ball, camera.worldToScreenPoint(at, w, h), (at - home).length()});
  }
  // Leaving here keeps the occluders and draw order of an earlier call, which is harmless because
  // both are refilled before they are next read.
  if (candidates_.empty()) return;
  // Sorting first lets the loop below stop at `most`, so the costly sight tests run only for the
  // nearest balls.
  std::sort(candidates_.begin(), candidates_.end(),
            [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
  gatherOccluders(scene);
  engine::UiSystem::drawOrder(scene, order_);
  const engine::Vec3 eye = camera.gameObject().transform().position();
  for (const Candidate& c : candidates_) {
    if (out.size() >= most) break;
    const engine::Vec3 at = c.ball->transform().position();
    const engine::Vec3 toward = at - eye;
    const float length = toward.length();
    const float radius = 0.5f * c.ball->transform().lossyScale().x;
    // The line ends at the ball's near side: what lies behind it hides nothing.
    const engine::Vec3 nearSide = length > radius ? eye + toward * ((length - radius) / length) : eye;
    if (underPicture(c.screen, h) || blocked(eye, nearSide)) continue;
    auto* body = c.ball->getComponent<engine::RigidBody>();
    // A ball without a body gets zero velocity, so carrying it forward in time leaves it where it
    // was seen.
    out.push_back({c.ball->id(), at, body ? body->velocity() : engine::Vec3{}});
  }
}

}  // namespace game
