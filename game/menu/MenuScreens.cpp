// MenuScreens: the scene's slot holds a pointer to the menu, set and
// cleared by the menu itself.
#include "game/menu/MenuScreens.h"

#include "engine/core/Scene.h"

namespace game {

namespace {
struct MenuSlot {
  MenuScreens* screens = nullptr;
};
}  // namespace

MenuScreens* MenuScreens::of(engine::Scene& scene) { return scene.slots().get<MenuSlot>().screens; }

void MenuScreens::set(engine::Scene& scene, MenuScreens* screens) { scene.slots().get<MenuSlot>().screens = screens; }

}  // namespace game
