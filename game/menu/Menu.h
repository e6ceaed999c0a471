// Menu: the menu scene's controller: the map list (levels dialog) with the
// current map highlighted and locked maps shut, and the play request.
#pragma once

#include "engine/math/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace Zorvika {

class Menu : public engine::ComponentOf<Menu> {
 public:
  static void describe(engine::ClassBuilder<Menu>& b);

  engine::Color orangeColor{1.0f, 0.46f, 0.015f, 1.0f};

  void OnBiohazardClick();
  void OnRoadClick();
  void OnDesertClick();
  void OnCityClick();
  void OnRockClick();
  void OnRiverClick();
  void OnParkingClick();
  void OnTubeClick();
  void OnHillClick();
  void HighLightCurrentMap();
  void ShowLevels();
  void HideLevels();
  void OnPlayClick();

 private:
  void CheckLevels();
  void choose(int map);
  void setButton(const char* name, bool on);
};

}  // namespace Zorvika
