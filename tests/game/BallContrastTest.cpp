// Every ball colour reads apart from every map's ground: the ball's outline
// (its colour mixed toward the scene's rim colour at the silhouette) differs
// in lightness from the ground under the balls' way, sampled by ray casts
// between each spawn point and the player.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "ShippedMap.h"
#include "engine/core/Material.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/server/ImageFile.h"
#include "game/actors/ColourTable.h"

namespace {

// CIE lightness (0 to 100) of a display colour, taken as sRGB.
float lightness(engine::Color c) {
  auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  const float y = 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
  return y > 0.008856f ? 116.0f * std::cbrt(y) - 16.0f : 903.3f * y;
}

// The colour a material shows: its tint times its texture's mean.
engine::Color shownColour(const engine::Material& m) {
  engine::Color c = m.color;
  if (m.texture.empty()) return c;
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;
  std::string error;
  const auto file = std::filesystem::path(ZORVIKA_SOURCE_DIR) / "content/textures" / (m.texture + ".png");
  if (!engine::readImage(file, w, h, px, error) || w * h == 0) {
    ADD_FAILURE() << error;
    return c;
  }
  double sum[3] = {0, 0, 0};
  for (std::size_t i = 0; i + 3 < px.size(); i += 4)
    for (int k = 0; k < 3; ++k) sum[k] += px[i + static_cast<std::size_t>(k)] / 255.0;
  const double n = double(w) * double(h);
  return {float(c.r * sum[0] / n), float(c.g * sum[1] / n), float(c.b * sum[2] / n), 1};
}

engine::Color mix(engine::Color a, engine::Color b, float k) {
  return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, 1};
}

// Grounds under the way from each spawn point to the player, a quarter, half and three quarters along.
std::vector<const engine::Material*> groundsUnderTheWay(engine::Scene& scene) {
  std::vector<const engine::Material*> out;
  const engine::GameObject* player = scene.findWithTag("Player");
  if (!player) return out;
  for (int i = 1; i <= 5; ++i) {
    const engine::GameObject* spawn = scene.findWithTag("Enemy" + std::to_string(i) + "Orig");
    if (!spawn) continue;
    const engine::Vec3 a = spawn->transform().position(), b = player->transform().position();
    for (float f : {0.25f, 0.5f, 0.75f}) {
      engine::Vec3 p = a + (b - a) * f;
      p.y = std::max(a.y, b.y) + 50.0f;
      // Every layer but the balls' (8) and the hit balls' (1).
      const std::uint32_t mask = ~((1u << 8) | (1u << 1));
      auto hit = scene.physics().raycast(p, {0, -1, 0}, 5000.0f, mask);
      if (!hit) continue;
      const auto* mr = hit->object->getComponent<engine::MeshRenderer>();
      if (mr && mr->material) out.push_back(mr->material);
    }
  }
  return out;
}

TEST(BallContrast, EveryBallsOutlineDiffersInLightnessFromEveryMapsGround) {
  constexpr float kLeast = 15.0f;  // L* apart: plainly another shade
  for (int map = 1; map <= MapTable::kMaps; ++map) {
    std::string error;
    auto e = loadShippedMap(map, error);
    ASSERT_TRUE(e) << error;
    engine::Scene& scene = e->scene();
    e->frame();  // the physics world takes its colliders
    const std::vector<const engine::Material*> grounds = groundsUnderTheWay(scene);
    ASSERT_GE(grounds.size(), 5u) << "map " << map << ": no ground found under the balls' way";
    const engine::Color rim = scene.environment().ballRim;
    for (int colour = 0; colour < ColourTable::kColours; ++colour) {
      const std::string name = std::string("ball-") + ColourTable::at(colour).name;
      const engine::Material* ball = scene.material(name);
      ASSERT_NE(ball, nullptr) << name;
      const float edge = lightness(mix(ball->color, rim, rim.a));
      for (const engine::Material* g : grounds) {
        const float ground = lightness(shownColour(*g));
        EXPECT_GE(std::abs(edge - ground), kLeast)
            << "map " << map << ": a " << ColourTable::at(colour).name << " ball's edge (L* " << edge << ") on "
            << g->name << " (L* " << ground << ")";
      }
    }
  }
}

}  // namespace
