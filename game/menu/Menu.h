// Menu: the menu scene's controller: the coin balance, the sound toggle, the
// map list (levels dialog) and the play request, the dialogs of MenuDialogs
// (exit, more, ad warning, rate, login and the age gate's) and their buttons.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/core/ComponentOf.h"
#include "engine/core/ClassBuilder.h"
#include "game/SceneLookup.h"
#include "game/menu/MenuScreens.h"

namespace game {

class Leaderboard;

class AgeGate;
struct MapEntry;
struct MenuDialog;

class Menu : public engine::ComponentOf<Menu>, public MenuScreens {
 public:
  static void describe(engine::ClassBuilder<Menu>& b);

  engine::Color orangeColor{1.0f, 0.46f, 0.015f, 1.0f};

  void onCreate() override;
  void onRemove() override;
  void onStart() override;
  void onUpdate() override;
  // "WIN CITY TO UNLOCK": the line a locked map says, "" for a map always open.
  static std::string unlockHint(int map);
  void OnSoundClick();

  void HighLightCurrentMap();
  void ShowLevels();
  void HideLevels();
  void OnPlayClick();

  // A row of kMenuDialogs, as its show and hide handlers do: the scene binds
  // those by name, the age gate and the menu's own handlers call these. One
  // dialog at a time: while another is open (one this row may not stand in
  // front of, the levels dialog included) showing does nothing.
  void ShowDialog(const MenuDialog& d) override;
  void HideDialog(const MenuDialog& d) override;
  // For the start-up's dialogs (age gate, rate prompt, the map list after a
  // win): shown now, or on the first frame no dialog stands in the way.
  void ShowDialogWhenFree(const MenuDialog& d) override;
  void ShowLevelsWhenFree() override;
  // Whether any menu dialog or the levels dialog is open.
  bool AnyDialogOpen() const;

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
  // A locked map tapped: its row shakes and its record line says which map opens it.
  void refuseLocked(int map);
  // "4710 coins, 185 s": the map's bests, as its tile shows them.
  std::string recordLine(const MapEntry& m) const;
  // d null: the levels dialog.
  bool isOpen(const MenuDialog* d) const;
  bool blocked(const MenuDialog* d) const;
  void showWaiting();
  void showLeaderboard(Leaderboard& board);
  void takeSignInAnswer();
  game::SceneLookup lookup(const char* handler) const { return {*this, handler}; }
  // The component T of the service object; null (and logged) when the scene lacks it.
  template <class T>
  T* service(const char* handler) const {
    return lookup(handler).get<T>("InternalServices");
  }
  void setButton(const game::SceneLookup& find, const char* name, bool on);
  void setText(const game::SceneLookup& find, const char* name, const std::string& content);
  void ageDo(const char* handler, void (AgeGate::*step)());

  std::vector<const MenuDialog*> waiting_;  // in the order asked; null: the levels dialog
  // The login dialog's sign-in, until its answer has been acted on.
  std::shared_ptr<const std::atomic<int>> signIn_;
};

}  // namespace game
