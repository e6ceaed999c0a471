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

// Matches a whole line, so a message that merely contains the expected text does not count. It
// searches everything logged since the engine was made, not just what the latest handler added.
bool logged(Engine& e, const std::string& line) {
  const auto& lines = e.log().lines();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace

TEST(SceneLookup, MenuHandlersSkipWhatTheSceneLacksAndSayWhat) {
  Engine e(engine::EngineConfig{}, engine::PrefStore::inMemory());
  game::registerClasses(e.registry());
  std::string error;
  // The scene has both kinds of gap: objects that are missing altogether, and objects without the
  // component a handler wants. LevelsDialog has no components, and RoadButton has an Image but no
  // Button.
  ASSERT_TRUE(e.loadSceneText(R"({"objects": [
      {"name": "InternalServices", "components": [{"type": "Menu"}]},
      {"name": "LevelsDialog"},
      {"name": "RoadButton", "components": [{"type": "Image"}]}]})",
                              error))
      << error;
  auto* menu = e.scene().find("InternalServices")->getComponent<Zorvika::Menu>();
  struct Case {
    void (Zorvika::Menu::*handler)();
    const char* line;
  };
  // The rows run in order on one menu and nothing is reset between them, so the checks after the
  // loop see the combined effect of all the handlers. ShowLevels has a row for each miss it must
  // log.
  const Case cases[] = {
      {&Zorvika::Menu::OnRoadClick, "Menu.HighLightCurrentMap: no object named 'BiohazardButton'"},
      {&Zorvika::Menu::ShowLevels, "Menu.ShowLevels: object 'LevelsDialog' has no Image"},
      {&Zorvika::Menu::ShowLevels, "Menu.ShowLevels: object 'RoadButton' has no Button"},
      {&Zorvika::Menu::ShowLevels, "Menu.ShowLevels: no object named 'RoadText'"},
      {&Zorvika::Menu::ShowLevels, "Menu.CheckLevels: no object named 'RoadLockedImage'"},
      {&Zorvika::Menu::HideLevels, "Menu.HideLevels: no object named 'BackLevelsButton'"},
      {&Zorvika::Menu::OnExitClick, "Menu.OnExitClick: no object named 'ExitDialog'"},
      {&Zorvika::Menu::OnMoreClick, "Menu.OnMoreClick: no object named 'MoreGameTitle'"},
      {&Zorvika::Menu::OnSoundClick, "Menu.OnSoundClick: object 'InternalServices' has no ResourceManager"},
      {&Zorvika::Menu::OnLeaderboardClick, "Menu.OnLeaderboardClick: object 'InternalServices' has no Leaderboard"},
      {&Zorvika::Menu::OnClickConfirmYear, "Menu.OnClickConfirmYear: object 'InternalServices' has no Age"},
      {&Zorvika::Menu::OnPlayClick, nullptr},
  };
  for (const auto& c : cases) {
    const std::size_t before = e.log().lines().size();
    (menu->*c.handler)();
    // A null line marks a handler that must stay silent here. It is checked by the line count
    // taken just before the call, because logged() can only show that a line exists.
    if (c.line) {
      EXPECT_TRUE(logged(e, c.line)) << c.line;
    } else {
      EXPECT_EQ(e.log().lines().size(), before);
    }
  }
  // What could be done was done.
  EXPECT_EQ(e.store().getInt(prefs::kCurrentLvl), 2);
  EXPECT_EQ(e.store().getInt(prefs::kShowLvl), 0);
  EXPECT_EQ(e.store().getInt(prefs::kSoundEnabled), 1);  // the toggle went on without its sprite
  // BiohazardButton was missing, yet RoadButton still got its colour: a miss skips only the widget
  // concerned.
  EXPECT_EQ(e.scene().find("RoadButton")->getComponent<engine::Image>()->color, menu->orangeColor);
  EXPECT_FALSE(e.scene().find("RoadButton")->getComponent<engine::Image>()->enabled());
}

TEST(SceneLookup, TheGamesMenuSceneHasEveryWidgetItsHandlersUse) {
  engine::EngineConfig config;
  config.contentDir = std::string(ZORVIKA_SOURCE_DIR) + "/content";
  std::string error;
  // The scene list must be read before the engine is built, because config is moved into it and is
  // not used afterwards.
  ASSERT_TRUE(app::SceneIndex::read(config.contentDir, config.scenes, error)) << error;
  Engine e(std::move(config), engine::PrefStore::inMemory());
  game::registerClasses(e.registry());
  ASSERT_TRUE(e.loadSceneNow(0, error)) << error;
  auto* menu = e.scene().find("InternalServices")->getComponent<Zorvika::Menu>();
  // Counted after loading, so lines logged by the load itself are not blamed on a handler.
  const std::size_t before = e.log().lines().size();
  for (auto handler : {&Zorvika::Menu::OnCityClick, &Zorvika::Menu::ShowLevels, &Zorvika::Menu::HideLevels,
                       &Zorvika::Menu::OnExitClick, &Zorvika::Menu::OnExitNoClick, &Zorvika::Menu::OnMoreClick,
                       &Zorvika::Menu::OnSoundClick, &Zorvika::Menu::ShowDialogAge, &Zorvika::Menu::OnClickPlusYear,
                       &Zorvika::Menu::ShowDialogEuConsent, &Zorvika::Menu::ShowRate, &Zorvika::Menu::ShowDialogLogin})
    (menu->*handler)();
  // One failure for each new line, so a single run reports every miss instead of stopping at the
  // first.
  for (std::size_t i = before; i < e.log().lines().size(); ++i) ADD_FAILURE() << e.log().lines()[i];
}
