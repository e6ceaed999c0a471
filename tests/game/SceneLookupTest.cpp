// SceneLookup: a menu scene that lacks widgets its handlers look up: each miss
// is logged with the object and the handler, and the handler goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/SceneIndex.h"
#include "engine/core/ComponentOf.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Image.h"
#include "game/GameClasses.h"
#include "game/SceneLookup.h"
#include "game/menu/Menu.h"
#include "game/state/PrefKeys.h"

using namespace game;

using engine::Engine;

namespace {

// Compares the whole line, so a change in the wording of a warning fails the tests. The engine's
// list keeps growing, so a match may come from any earlier call on the same engine.
bool logged(Engine& e, const std::string& line) {
  const auto& lines = e.warnings();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Classes no registry knows.
namespace probe {
// Sits in a named namespace inside the unnamed one; the warning must drop both and say just
// "Unlisted".
class Unlisted : public engine::ComponentOf<Unlisted> {};
}  // namespace probe
class Bare : public engine::ComponentOf<Bare> {};
template <class T>
class Boxed : public engine::ComponentOf<Boxed<T>> {};

}  // namespace

// A class that is in the registry has a scene name to put in the warning. These three have none,
// so the lookup must fall back on the C++ type name, cut down where that can be done.
TEST(SceneLookup, AClassNoSceneNamesIsNamedByItsCppName) {
  Engine e(engine::EngineConfig{}, engine::PrefStore::inMemory());
  game::registerClasses(e.registry());
  std::string error;
  // "Plain" carries no components, so the object is found and each lookup fails on the component,
  // not on the name.
  ASSERT_TRUE(e.loadSceneText(R"({"objects": [
      {"name": "InternalServices", "components": [{"type": "Menu"}]},
      {"name": "Plain"}]})",
                              error))
      << error;
  // The Menu component and the text "Probe" form the "Menu.Probe" prefix of the lines expected
  // below.
  const SceneLookup look(*e.scene().find("InternalServices")->getComponent<game::Menu>(), "Probe");
  EXPECT_EQ(look.get<probe::Unlisted>("Plain"), nullptr);
  EXPECT_EQ(look.get<Bare>("Plain"), nullptr);
  EXPECT_EQ(look.get<Boxed<int>>("Plain"), nullptr);
  EXPECT_TRUE(logged(e, "Menu.Probe: object 'Plain' has no Unlisted"));
  EXPECT_TRUE(logged(e, "Menu.Probe: object 'Plain' has no Bare"));
  // A template's name is more than a name: it stays as the compiler wrote it.
  EXPECT_TRUE(logged(e, std::string("Menu.Probe: object 'Plain' has no ") + typeid(Boxed<int>).name()));
}

TEST(SceneLookup, MenuHandlersSkipWhatTheSceneLacksAndSayWhat) {
  Engine e(engine::EngineConfig{}, engine::PrefStore::inMemory());
  game::registerClasses(e.registry());
  std::string error;
  // The scene is sparse in three ways: LevelsDialog exists without an Image, RoadButton has an
  // Image but no Button, and the other widgets are absent. That brings out both wordings, "has no"
  // and "no object named".
  ASSERT_TRUE(e.loadSceneText(R"({"objects": [
      {"name": "InternalServices", "components": [{"type": "Menu"}]},
      {"name": "LevelsDialog"},
      {"name": "RoadButton", "components": [{"type": "Image"}]}]})",
                              error))
      << error;
  auto* menu = e.scene().find("InternalServices")->getComponent<game::Menu>();
  struct Case {
    const char* handler;  // by the name a button binds
    const char* line;
  };
  // The prefix names the method that did the lookup, which need not be the handler called:
  // OnRoadClick reports from HighLightCurrentMap, and ShowLevels also from CheckLevels. A null
  // line means the handler must add no warning.
  const Case cases[] = {
      {"OnRoadClick", "Menu.HighLightCurrentMap: no object named 'BiohazardButton'"},
      {"ShowLevels", "Menu.ShowLevels: object 'LevelsDialog' has no Image"},
      {"ShowLevels", "Menu.ShowLevels: object 'RoadButton' has no Button"},
      {"ShowLevels", "Menu.ShowLevels: no object named 'RoadText'"},
      {"ShowLevels", "Menu.CheckLevels: no object named 'RoadLockedImage'"},
      {"HideLevels", "Menu.HideLevels: no object named 'BackLevelsButton'"},
      {"OnExitClick", "Menu.OnExitClick: no object named 'ExitDialog'"},
      {"OnMoreClick", "Menu.OnMoreClick: no object named 'MoreGameTitle'"},
      {"OnSoundClick", "Menu.OnSoundClick: object 'InternalServices' has no ResourceManager"},
      {"OnLeaderboardClick", "Menu.OnLeaderboardClick: object 'InternalServices' has no Leaderboard"},
      {"OnClickConfirmYear", "Menu.OnClickConfirmYear: object 'InternalServices' has no Age"},
      {"OnPlayClick", nullptr},
  };
  // All rows share one engine and run in order, because the checks after the loop read the state
  // the whole sequence leaves. HideLevels has to come after ShowLevels for the reopen flag to end
  // at 0.
  for (const auto& c : cases) {
    const std::size_t before = e.warnings().size();
    e.registry().find("Menu")->handler(c.handler)->call(*menu);
    if (c.line) {
      EXPECT_TRUE(logged(e, c.line)) << c.line;
    } else {
      EXPECT_EQ(e.warnings().size(), before);
    }
  }
  // What could be done was done.
  EXPECT_EQ(e.store().getInt(prefs::kCurrentMap), 2);
  EXPECT_EQ(e.store().getInt(prefs::kReopenMapList), 0);
  // No frame is run here, so the start-up has not written its sound default; the toggle starts
  // without a stored flag and ends at 1.
  EXPECT_EQ(e.store().getInt(prefs::kSoundEnabled), 1);  // the toggle went on without its sprite
  EXPECT_EQ(e.scene().find("RoadButton")->getComponent<engine::Image>()->color, menu->orangeColor);
  EXPECT_FALSE(e.scene().find("RoadButton")->getComponent<engine::Image>()->enabled());
}

// The counterpart of the sparse scene: the shipped menu must give these handlers everything they
// look up, so renaming a widget in the content fails here.
TEST(SceneLookup, TheGamesMenuSceneHasEveryWidgetItsHandlersUse) {
  engine::EngineConfig config;
  config.contentDir = std::string(ZORVIKA_SOURCE_DIR) + "/content";
  std::string error;
  // Fills the scene list from the content folder, and must run before config is moved into the
  // engine.
  ASSERT_TRUE(app::SceneIndex::read(config.contentDir, config.scenes, error)) << error;
  Engine e(std::move(config), engine::PrefStore::inMemory());
  game::registerClasses(e.registry());
  ASSERT_TRUE(e.loadSceneNow(0, error)) << error;
  auto* menu = e.scene().find("InternalServices")->getComponent<game::Menu>();
  // Taken after the load, so warnings from loading the scene are not blamed on the handlers.
  const std::size_t before = e.warnings().size();
  for (const char* handler : {"OnCityClick", "ShowLevels", "HideLevels", "OnExitClick", "OnExitNoClick", "OnMoreClick",
                              "OnSoundClick", "ShowDialogAge", "OnClickPlusYear", "ShowDialogEuConsent", "ShowRate",
                              "ShowDialogLogin"})
    e.registry().find("Menu")->handler(handler)->call(*menu);
  // Adds one failure per warning, so a single run lists all the missing widgets.
  for (std::size_t i = before; i < e.warnings().size(); ++i) ADD_FAILURE() << e.warnings()[i];
}
