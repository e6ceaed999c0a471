// MapDialogs: the handlers of a map scene's buttons (exit question,
// continue offer, success dialog, restart). Keeps no game state of its own;
// while the continue offer shows, its video button follows the video.
#pragma once

#include <string>

#include "engine/core/ComponentOf.h"
#include "engine/core/ClassBuilder.h"
#include "game/gameplay/RoundEvents.h"

namespace game {

class GameController;
class SceneLookup;

class MapDialogs : public engine::ComponentOf<MapDialogs>, private RoundEvents::Listener {
 public:
  static void describe(engine::ClassBuilder<MapDialogs>& b);

  void onCreate() override;
  void onRemove() override;
  void onUpdate() override;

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
  // The game's endings open the dialogs; a continue closes the offer.
  bool onLost() override;
  bool onWon() override;
  bool onContinued() override;
  // The game under way; null, with a warning naming the missing player, in a scene without one.
  GameController* player(const char* handler) const;
  // Saves the game and returns to the menu, once however often it is pressed.
  void leaveForMenu(const char* handler);
  static void setButtonInteractable(const game::SceneLookup& find, const char* name, bool on);
  static void setNote(const game::SceneLookup& find, const char* name, bool on, const std::string& content = {});
  // Greys the video button with a note while no video can play; a scene
  // without the video placement keeps the button as the offer left it.
  void showVideoState(const game::SceneLookup& find) const;

  // The HUD's bars and texts hide under the continue offer, the results and the win.
  void coverHud();

  bool successShown_ = false;  // the won game's panel: the HUD hides under it too
  bool offerShown_ = false;  // spares the frames without an offer their lookups
  bool hudCovered_ = false;
};

}  // namespace game
