// GamePlayControls: the handlers of a map scene's buttons (exit question,
// continue offer, success dialog, restart). Keeps no state of its own.
#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/core/ClassBuilder.h"

class PlayerManager;
namespace game {
class SceneLookup;
}

class GamePlayControls : public engine::ComponentOf<GamePlayControls> {
 public:
  static void describe(engine::ClassBuilder<GamePlayControls>& b);

  void OnClickExit();
  void OnNoClickExit();
  void OnYesClickExit();
  void RestartClick();
  void ShowContinueDialog();
  void HideContinueDialog();
  void OnClickContinue();
  void OnClickWatchVideo();
  void OnClickCancelContinue();
  void ShowSuccessDialog();
  void HideSuccessDialog();
  void OnClickCancelSuccess();

 private:
  // Looked up anew for every call: the player object is scene content.
  PlayerManager* player(const char* handler) const;
  // Saves the game and returns to the menu, once however often it is pressed.
  void leaveForMenu(const char* handler);
  static void setButtonInteractable(const game::SceneLookup& find, const char* name, bool on);
};
