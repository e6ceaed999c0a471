// MotionSetting: read through the game's settings, once per store change.
#include "game/state/MotionSetting.h"

#include "game/services/GameSettings.h"
#include "game/state/PrefKeys.h"

namespace game {

bool MotionSetting::reduced(engine::Engine& engine) {
  return GameSettings::switchedOn(engine, &GameSettings::reduceMotion, prefs::kReduceMotion);
}

}  // namespace game
