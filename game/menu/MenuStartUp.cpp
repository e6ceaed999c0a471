// MenuStartUp: each start-up step reads the store afresh; the steps run
// in a fixed order because later ones read what earlier ones wrote.
#include "game/menu/MenuStartUp.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Image.h"
#include "game/SceneLookup.h"
#include "game/maps/MapTable.h"
#include "game/menu/MenuScreens.h"
#include "game/menu/ResolutionLimit.h"
#include "game/services/MenuAds.h"
#include "game/services/ConsentRequest.h"
#include "game/services/Leaderboard.h"
#include "game/state/PrefKeys.h"

namespace game {

void MenuStartUp::describe(engine::ClassBuilder<MenuStartUp>& b) {
  b.field("soundOn", &MenuStartUp::soundOn)
      .field("soundOff", &MenuStartUp::soundOff)
      .handler("ActivateSoundOnSprite", &MenuStartUp::ActivateSoundOnSprite)
      .handler("ActivateSoundOffSprite", &MenuStartUp::ActivateSoundOffSprite);
}

void MenuStartUp::onCreate() {
  engine::Screen& screen = engine().screen();
  // The device's size, not the one set at an earlier start: the limit must not compound.
  ResolutionLimit limit = limitResolution(screen.deviceWidth(), screen.deviceHeight(), screen.orientation());
  if (limit.set) screen.setResolution(limit.width, limit.height, true);
}

void MenuStartUp::onStart() {
  writeFirstRunDefaults();
  repairMapNumber();
  applySound();
  resyncAchievements();
  showOrHideBanner();
  returnToLevels();
}

void MenuStartUp::writeFirstRunDefaults() {
  engine::PrefStore& store = engine().store();
  if (store.getInt(prefs::kNotFirstTime) == 1) return;
  store.setInt(prefs::kSoundEnabled, 1);
  store.setInt(prefs::kNotFirstTime, 1);
  store.setInt(prefs::kPlayClicked, 1);
  store.setInt(prefs::kCurrentMap, 1);
  // The total is the leaderboard's and only grows: a start on a map may have
  // stored one already, above what the balance is after continues were paid.
  const int balance = store.getInt(prefs::kCoinBalance);
  const bool stored = store.hasKey(prefs::kAllTimeScore);
  store.setInt(prefs::kAllTimeScore, stored ? std::max(store.getInt(prefs::kAllTimeScore), balance) : balance);
}

void MenuStartUp::repairMapNumber() {
  if (engine().store().getInt(prefs::kCurrentMap) <= 0) engine().store().setInt(prefs::kCurrentMap, 1);
}

void MenuStartUp::applySound() {
  int flag = engine().store().getInt(prefs::kSoundEnabled);
  if (flag == 1) ActivateSoundOnSprite();
  else if (flag == 0) ActivateSoundOffSprite();
}

void MenuStartUp::resyncAchievements() {
  auto* board = game::SceneLookup(*this, "resyncAchievements").get<Leaderboard>("InternalServices");
  if (board) board->ReportUnlockedAchievements();
}

void MenuStartUp::showOrHideBanner() {
  auto* ads = game::SceneLookup(*this, "showOrHideBanner").get<MenuAds>("InternalServices");
  if (!ads) return;
  if (ConsentRequest::answered(engine().store())) ads->showBanner();
  else ads->hiddeBanner();
}

void MenuStartUp::returnToLevels() {
  if (engine().store().getInt(prefs::kReopenMapList) != 1) return;
  const game::SceneLookup find(*this, "returnToLevels");
  if (ConsentRequest::answered(engine().store()))
    if (auto* ads = find.get<MenuAds>("InternalServices")) ads->showInterstialOnce();
  if (MenuScreens* menu = MenuScreens::of(scene())) menu->ShowLevelsWhenFree();
  else find.object("InternalServices");  // names it when the scene lacks it
}

void MenuStartUp::ActivateSoundOnSprite() { setSound(soundOn, 1.0f); }
void MenuStartUp::ActivateSoundOffSprite() { setSound(soundOff, 0.0f); }

void MenuStartUp::setSound(const engine::SpriteRef& picture, float volume) {
  if (auto* image = game::SceneLookup(*this, "setSound").get<engine::Image>("SoundButton")) image->sprite = picture;
  engine().setMasterVolume(volume);
}

}  // namespace game
