// MenuScreens: what the menu's start-up and its age gate ask of the menu's
// dialogs, without knowing the menu: the menu puts itself in the scene's
// slot when it is made, and they find it there.
#pragma once

namespace engine {
class Scene;
}

namespace game {

struct MenuDialog;

class MenuScreens {
 public:
  virtual void ShowDialog(const MenuDialog& d) = 0;
  virtual void HideDialog(const MenuDialog& d) = 0;
  virtual void ShowDialogWhenFree(const MenuDialog& d) = 0;
  virtual void ShowLevelsWhenFree() = 0;

  // The scene's menu; null in a scene without one.
  static MenuScreens* of(engine::Scene& scene);
  static void set(engine::Scene& scene, MenuScreens* screens);

 protected:
  ~MenuScreens() = default;
};

}  // namespace game
