// MenuStartUp: the menu scene's start-up: the resolution limit when it is
// created; first-run defaults, map-number repair, sound, achievement re-sync,
// banner and the return to the map list when the scene starts; and the two
// pictures of the sound button.
#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/core/Material.h"
#include "engine/core/ClassBuilder.h"

namespace game {

class MenuStartUp : public engine::ComponentOf<MenuStartUp> {
 public:
  static void describe(engine::ClassBuilder<MenuStartUp>& b);

  engine::SpriteRef soundOn;
  engine::SpriteRef soundOff;

  void onCreate() override;
  void onStart() override;

  void ActivateSoundOnSprite();
  void ActivateSoundOffSprite();

 private:
  void writeFirstRunDefaults();
  void repairMapNumber();
  void applySound();
  void resyncAchievements();
  void showOrHideBanner();
  void returnToLevels();
  void setSound(const engine::SpriteRef& picture, float volume);
};

}  // namespace game
