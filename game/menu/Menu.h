// Menu: the menu scene's controller: the coin balance, the sound toggle, the
// map list (levels dialog) and the play request, the dialogs of MenuDialogs
// (exit, more, ad warning, rate, login and the age gate's) and their buttons.
#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/core/ComponentOf.h"
#include "engine/core/ClassBuilder.h"
#include "game/SceneLookup.h"

namespace Zorvika {

class Age;
struct MenuDialog;

class Menu : public engine::ComponentOf<Menu> {
 public:
  static void describe(engine::ClassBuilder<Menu>& b);

  engine::Color orangeColor{1.0f, 0.46f, 0.015f, 1.0f};

  void onStart() override;
  void onUpdate() override;
  void OnSoundClick();

  void HighLightCurrentMap();
  void ShowLevels();
  void HideLevels();
  void OnPlayClick();

  // A row of kMenuDialogs, as its show and hide handlers do: the scene binds
  // those by name, the age gate and the menu's own handlers call these.
  void ShowDialog(const MenuDialog& d);
  void HideDialog(const MenuDialog& d);

  void OnExitYesClick();
  void OnRateYesClick();
  void OnLeaderboardClick();
  void OnLoginClick();

  void OnClickPlusYear();
  void OnClickMinusYear();
  void OnClickConfirmYear();
  void OnClickEuConsentYes();
  void OnClickEuConsentNo();

 private:
  void CheckLevels();
  void choose(int map);
  game::SceneLookup lookup(const char* handler) const { return {*this, handler}; }
  // The component T of the service object; null (and logged) when the scene lacks it.
  template <class T>
  T* service(const char* handler) const {
    return lookup(handler).get<T>("InternalServices");
  }
  void setButton(const game::SceneLookup& find, const char* name, bool on);
  void setText(const game::SceneLookup& find, const char* name, const std::string& content);
  void ageDo(const char* handler, void (Age::*step)());
};

}  // namespace Zorvika
