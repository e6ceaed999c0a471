// SceneLookup: a menu scene that lacks widgets its handlers look up: each miss
// is logged with the object and the handler, and the handler goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/SceneIndex.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Image.h"
#include "game/GameClasses.h"
#include "game/menu/Menu.h"
#include "game/state/PrefKeys.h"

using engine::Engine;

namespace {

bool logged(Engine& e, const std::string& line) {
  const auto& lines = e.log().lines();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace

TEST(SceneLookup, MenuHandlersSkipWhatTheSceneLacksAndSayWhat) {
  Engine e(engine::EngineConfig{}, engine::PrefStore::inMemory());
  game::registerClasses(e.registry());
  std::string error;
  ASSERT_TRUE(e.loadSceneText(R"({"objects": [
      {"name": "InternalServices", "components": [{"type": "Menu"}]},
      {"name": "LevelsDialog"},
      {"name": "RoadButton", "components": [{"type": "Image"}]}]})",
                              error))
      << error;
  auto* menu = e.scene().find("InternalServices")->getComponent<Zorvika::Menu>();
  menu->OnRoadClick();
  menu->ShowLevels();
  menu->HideLevels();
  menu->OnPlayClick();
  for (const char* line : {"Menu.HighLightCurrentMap: no object named 'BiohazardButton'",
                           "Menu.ShowLevels: object 'LevelsDialog' has no Image",
                           "Menu.ShowLevels: object 'RoadButton' has no Button",
                           "Menu.ShowLevels: no object named 'RoadText'",
                           "Menu.CheckLevels: no object named 'RoadLockedImage'",
                           "Menu.HideLevels: no object named 'BackLevelsButton'"})
    EXPECT_TRUE(logged(e, line)) << line;
  // What could be done was done.
  EXPECT_EQ(e.store().getInt(prefs::kCurrentLvl), 2);
  EXPECT_EQ(e.store().getInt(prefs::kShowLvl), 0);
  EXPECT_EQ(e.scene().find("RoadButton")->getComponent<engine::Image>()->color, menu->orangeColor);
  EXPECT_FALSE(e.scene().find("RoadButton")->getComponent<engine::Image>()->enabled());
}

TEST(SceneLookup, TheGamesMenuSceneHasEveryWidgetItsHandlersUse) {
  engine::EngineConfig config;
  config.contentDir = std::string(ZORVIKA_SOURCE_DIR) + "/content";
  std::string error;
  ASSERT_TRUE(app::SceneIndex::read(config.contentDir, config.scenes, error)) << error;
  Engine e(std::move(config), engine::PrefStore::inMemory());
  game::registerClasses(e.registry());
  ASSERT_TRUE(e.loadSceneNow(0, error)) << error;
  auto* menu = e.scene().find("InternalServices")->getComponent<Zorvika::Menu>();
  const std::size_t before = e.log().lines().size();
  menu->OnCityClick();
  menu->ShowLevels();
  menu->HideLevels();
  EXPECT_EQ(e.log().lines().size(), before);
}
