// Tube's balls stay inside its walls as they are drawn: over a game left to
// itself, no live ball's sphere reaches into a wall, panel, roof or frame of
// the tube further than a sliver (contact, not overlap).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ShippedMap.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"

namespace {

// How far a sphere at `centre` of radius `r` reaches into a unit box drawn by `model`.
float overlap(const engine::Mat4& model, const engine::Vec3& centre, float r) {
  const engine::Vec3 q = model.inverse().transformPoint(centre);
  const engine::Vec3 clamped{std::clamp(q.x, -0.5f, 0.5f), std::clamp(q.y, -0.5f, 0.5f), std::clamp(q.z, -0.5f, 0.5f)};
  return r - (model.transformPoint(clamped) - centre).length();
}

TEST(TubeWalls, BallsStayInsideTheWallsAsDrawn) {
  std::string error;
  auto e = loadShippedMap(8, error);
  ASSERT_TRUE(e) << error;
  engine::Scene& scene = e->scene();
  std::vector<engine::GameObject*> walls;
  for (const auto& o : scene.objects()) {
    const std::string& n = o->name();
    auto* mr = o->getComponent<engine::MeshRenderer>();
    const bool wall = n.rfind("Panel", 0) == 0 || n.rfind("SideTube", 0) == 0;
    if (wall && mr && mr->mesh == engine::MeshKind::Box) walls.push_back(o.get());
  }
  ASSERT_GE(walls.size(), 8u);
  float worst = 0;
  std::string where;
  int seen = 0;
  for (int frame = 0; frame < 60 * 40; ++frame) {
    ASSERT_TRUE(e->frame());
    if (frame % 5) continue;
    for (const auto& o : scene.objects()) {
      if (o->layer() != 8 || o->tag().size() != 6 || o->tag().rfind("Enemy", 0) != 0 || !o->activeInHierarchy()) continue;
      ++seen;
      const float r = 0.5f * o->transform().lossyScale().x;
      for (engine::GameObject* w : walls) {
        const float in = overlap(w->transform().localToWorld(), o->transform().position(), r);
        if (in > worst) {
          worst = in;
          const engine::Vec3 c = o->transform().position();
          where = o->name() + " in " + w->name() + " at " + std::to_string(c.x) + ", " + std::to_string(c.y) + ", " +
                  std::to_string(c.z) + " after " + std::to_string(frame) + " frames";
        }
      }
    }
  }
  EXPECT_GT(seen, 100) << "balls rolled";
  EXPECT_LT(worst, 0.05f) << where << " by " << worst << " m";
}

}  // namespace
