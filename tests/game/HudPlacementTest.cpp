// The HUD's bars and their labels stand clear of every map's spawn area and
// launchers, as the play camera shows them, on a window and a phone screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShippedMap.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace {

struct Screen {
  const char* what;
  int width, height;
};
// A desktop window, and a phone held in landscape (915 x 412 CSS px at 2.6).
constexpr Screen kScreens[] = {{"window", 1280, 720}, {"phone", 2379, 1071}};
constexpr const char* kBars[] = {"SpeedLabel", "SpeedGauge", "GoalLabel", "GoalBar"};

// What must stay in sight: the five ball templates (where balls appear) and the launchers.
std::vector<engine::GameObject*> spawnArea(engine::Scene& scene) {
  std::vector<engine::GameObject*> out;
  for (int i = 1; i <= 5; ++i) {
    const std::string n = std::to_string(i);
    if (auto* o = scene.findWithTag("Enemy" + n + "Orig")) out.push_back(o);
    if (auto* o = scene.find("Launcher" + n)) out.push_back(o);
  }
  return out;
}

TEST(HudPlacement, BarsStandClearOfEverySpawnAreaAndLauncher) {
  for (int map = 1; map <= MapTable::kMaps; ++map) {
    std::string error;
    auto e = loadShippedMap(map, error);
    ASSERT_TRUE(e) << error;
    engine::Scene& scene = e->scene();
    const auto* camera = scene.find("PlayCamera")->getComponent<engine::Camera>();
    const std::vector<engine::GameObject*> area = spawnArea(scene);
    ASSERT_GE(area.size(), 5u) << "map " << map;
    for (const Screen& s : kScreens) {
      // A ball-sized margin round each point: 40 reference pixels.
      const float margin = 40.0f * engine::RectTransform::uiScale(s.height);
      for (const char* bar : kBars) {
        auto* rt = scene.find(bar)->getComponent<engine::RectTransform>();
        rt->layout(s.width, s.height);
        const engine::ScreenRect r = rt->rect(s.height);
        const engine::ScreenRect wide{r.x - margin, r.y - margin, r.w + 2 * margin, r.h + 2 * margin};
        for (engine::GameObject* o : area) {
          const engine::Vec3 p = camera->worldToScreenPoint(o->transform().position(), s.width, s.height);
          EXPECT_FALSE(p.z > 0 && wide.contains(p.x, p.y))
              << "map " << map << ", " << s.what << ": " << bar << " covers " << o->name() << " at " << p.x << ", " << p.y;
        }
      }
    }
  }
}

}  // namespace
