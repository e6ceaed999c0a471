// Menu: map handlers, the levels dialog and the play request. Widgets are
// looked up by name each time; a missing one is a fault of the scene.
#include "game/menu/Menu.h"

#include "engine/ui/Button.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/store/PrefStore.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/menu/MapList.h"
#include "game/state/PrefKeys.h"

namespace Zorvika {

using engine::Button;
using engine::Image;
using engine::Text;

void Menu::describe(engine::ClassBuilder<Menu>& b) {
  b.field("orangeColor", &Menu::orangeColor)
      .handler("OnBiohazardClick", &Menu::OnBiohazardClick)
      .handler("OnRoadClick", &Menu::OnRoadClick)
      .handler("OnDesertClick", &Menu::OnDesertClick)
      .handler("OnCityClick", &Menu::OnCityClick)
      .handler("OnRockClick", &Menu::OnRockClick)
      .handler("OnRiverClick", &Menu::OnRiverClick)
      .handler("OnParkingClick", &Menu::OnParkingClick)
      .handler("OnTubeClick", &Menu::OnTubeClick)
      .handler("OnHillClick", &Menu::OnHillClick)
      .handler("HighLightCurrentMap", &Menu::HighLightCurrentMap)
      .handler("ShowLevels", &Menu::ShowLevels)
      .handler("HideLevels", &Menu::HideLevels)
      .handler("OnPlayClick", &Menu::OnPlayClick);
}

void Menu::choose(int map) {
  engine().store().setInt(prefs::kCurrentLvl, map);
  HighLightCurrentMap();
}

void Menu::OnBiohazardClick() { choose(1); }
void Menu::OnRoadClick() { choose(2); }
void Menu::OnDesertClick() { choose(3); }
void Menu::OnCityClick() { choose(4); }
void Menu::OnRockClick() { choose(5); }
void Menu::OnRiverClick() { choose(6); }
void Menu::OnParkingClick() { choose(7); }
void Menu::OnTubeClick() { choose(8); }
void Menu::OnHillClick() { choose(9); }

void Menu::HighLightCurrentMap() {
  for (const MapEntry& m : kMapList) {
    int current = engine().store().getInt(prefs::kCurrentLvl);
    scene().find(m.button)->getComponent<Image>()->color = current == m.map ? orangeColor : engine::Color{1, 1, 1, 1};
  }
}

void Menu::setButton(const char* name, bool on) {
  engine::GameObject* obj = scene().find(name);
  obj->getComponent<Image>()->setEnabled(on);
  obj->getComponent<Button>()->setEnabled(on);
}

void Menu::ShowLevels() {
  scene().find("LevelsDialog")->getComponent<Image>()->setEnabled(true);
  for (const MapEntry& m : kMapList) {
    setButton(m.button, true);
    scene().find(m.label)->getComponent<Text>()->setEnabled(true);
  }
  setButton("BackLevelsButton", true);
  HighLightCurrentMap();
  CheckLevels();
}

void Menu::CheckLevels() {
  for (const MapEntry& m : kMapList) {
    if (!m.unlockKey) continue;
    bool unlocked = engine().store().getInt(m.unlockKey) == 1;
    scene().find(m.lockImage)->getComponent<Image>()->setEnabled(!unlocked);
    scene().find(m.button)->getComponent<Button>()->interactable = unlocked;
  }
}

void Menu::HideLevels() {
  scene().find("LevelsDialog")->getComponent<Image>()->setEnabled(false);
  for (const MapEntry& m : kMapList) {
    setButton(m.button, false);
    scene().find(m.label)->getComponent<Text>()->setEnabled(false);
  }
  setButton("BackLevelsButton", false);
  for (const MapEntry& m : kMapList)
    if (m.lockImage) scene().find(m.lockImage)->getComponent<Image>()->setEnabled(false);
  engine().store().setInt(prefs::kShowLvl, 0);
}

void Menu::OnPlayClick() {
  int map = engine().store().getInt(prefs::kCurrentLvl);
  engine().store().getInt(prefs::kPlayClicked);
  engine().store().setInt(prefs::kPlayClicked, 1);
  if (int scene = sceneOfMap(map); scene >= 0) engine().loadScene(scene);
}

}  // namespace Zorvika
