// MotionSwitch: the row's look is SwitchRow's; this flips the key.
#include "game/menu/MotionSwitch.h"

#include "engine/core/Engine.h"
#include "engine/store/PrefStore.h"
#include "game/menu/SwitchRow.h"
#include "game/state/MotionSetting.h"
#include "game/state/PrefKeys.h"

namespace game {

// A tap only writes the setting to the store; the per-frame update passes the current setting to
// the row, so neither method calls the other.
void MotionSwitch::describe(engine::ClassBuilder<MotionSwitch>& b) {
  b.field("state", &MotionSwitch::state).handler("OnReduceMotionClick", &MotionSwitch::OnReduceMotionClick);
}

void MotionSwitch::onUpdate() { SwitchRow::follow(*this, state, MotionSetting::reduced(engine())); }

void MotionSwitch::OnReduceMotionClick() {
  // Flips what reduced() reports, not the raw stored number, so only 0 or 1 is written.
  engine().store().setInt(prefs::kReduceMotion, MotionSetting::reduced(engine()) ? 0 : 1);
}

}  // namespace game
