// ResourceManager: each start-up step reads the store afresh; the steps run
// in a fixed order because later ones read what earlier ones wrote.
#include "game/menu/ResourceManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Image.h"
#include "game/SceneLookup.h"
#include "game/maps/MapTable.h"
#include "game/menu/Menu.h"
#include "game/menu/ResolutionLimit.h"
#include "game/services/AdMobRun.h"
#include "game/services/ConsentRequest.h"
#include "game/services/Leaderboard.h"
#include "game/state/PrefKeys.h"

namespace Zorvika {

// Runs the menu scene's start-up against the preference store. onCreate settles the resolution;
// onStart then fills in or repairs stored values before the sound and map-list steps run. Service
// components are looked up by object name, and a step that finds none does nothing with it. Both
// sound handlers end in setSound, as does applySound.
void ResourceManager::describe(engine::ClassBuilder<ResourceManager>& b) {
  b.field("soundOn", &ResourceManager::soundOn)
      .field("soundOff", &ResourceManager::soundOff)
      .handler("ActivateSoundOnSprite", &ResourceManager::ActivateSoundOnSprite)
      .handler("ActivateSoundOffSprite", &ResourceManager::ActivateSoundOffSprite);
}

void ResourceManager::onCreate() {
  engine::Screen& screen = engine().screen();
  // The device's size, not the one set at an earlier start: the limit must not compound.
  ResolutionLimit limit = limitResolution(screen.deviceWidth(), screen.deviceHeight(), screen.orientation());
  // When limit.set is false the current resolution stays. A 2560 x 1440 landscape-left device
  // gives a factor of 2 and asks for 1280 x 720.
  if (limit.set) screen.setResolution(limit.width, limit.height, true);
}

void ResourceManager::onStart() {
  writeFirstRunDefaults();
  repairMapNumber();
  applySound();
  resyncAchievements();
  showOrHideBanner();
  returnToLevels();
}

void ResourceManager::writeFirstRunDefaults() {
  engine::PrefStore& store = engine().store();
  if (store.getInt(prefs::kNotFirstTime) == 1) return;
  store.setInt(prefs::kSoundEnabled, 1);
  store.setInt(prefs::kNotFirstTime, 1);
  store.setInt(prefs::kPlayClicked, 1);
  store.setInt(prefs::kCurrentLvl, 1);
  // The total is the leaderboard's and only grows: a start on a map may have
  // stored one already, above what the balance is after continues were paid.
  const int balance = store.getInt(prefs::kOverallScore);
  const bool stored = store.hasKey(prefs::kAllTimeScore);
  store.setInt(prefs::kAllTimeScore, stored ? std::max(store.getInt(prefs::kAllTimeScore), balance) : balance);
}

void ResourceManager::repairMapNumber() {
  // Covers stores past their first run too, which writeFirstRunDefaults leaves alone: a stored 0
  // or -3 becomes 1, while 7 stays.
  if (engine().store().getInt(prefs::kCurrentLvl) <= 0) engine().store().setInt(prefs::kCurrentLvl, 1);
}

void ResourceManager::applySound() {
  // Any value other than 0 or 1 leaves both the button picture and the volume as they were.
  int flag = engine().store().getInt(prefs::kSoundEnabled);
  if (flag == 1) ActivateSoundOnSprite();
  else if (flag == 0) ActivateSoundOffSprite();
}

void ResourceManager::resyncAchievements() {
  auto* board = game::SceneLookup(*this, "resyncAchievements").get<Leaderboard>("InternalServices");
  if (board) board->ReportUnlockedAchievements();
}

void ResourceManager::showOrHideBanner() {
  auto* ads = game::SceneLookup(*this, "showOrHideBanner").get<AdMobRun>("InternalServices");
  if (!ads) return;
  if (ConsentRequest::answered(engine().store())) ads->showBanner();
  else ads->hiddeBanner();
}

// Acts only when kShowLvl is exactly 1, and does not reset it. Without consent answers the
// interstitial is passed over, but the map list is still asked for.
void ResourceManager::returnToLevels() {
  if (engine().store().getInt(prefs::kShowLvl) != 1) return;
  const game::SceneLookup find(*this, "returnToLevels");
  if (ConsentRequest::answered(engine().store()))
    if (auto* ads = find.get<AdMobRun>("InternalServices")) ads->showInterstialOnce();
  if (Menu* menu = find.get<Menu>("InternalServices")) menu->ShowLevelsWhenFree();
}

void ResourceManager::ActivateSoundOnSprite() { setSound(soundOn, 1.0f); }
void ResourceManager::ActivateSoundOffSprite() { setSound(soundOff, 0.0f); }

void ResourceManager::setSound(const engine::SpriteRef& picture, float volume) {
  if (auto* image = game::SceneLookup(*this, "setSound").get<engine::Image>("SoundButton")) image->sprite = picture;
  engine().setMasterVolume(volume);
}

}  // namespace Zorvika
