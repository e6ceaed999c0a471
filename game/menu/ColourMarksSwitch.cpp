// ColourMarksSwitch: the row's look is SwitchRow's; this flips the key.
#include "game/menu/ColourMarksSwitch.h"

#include "engine/core/Engine.h"
#include "engine/store/PrefStore.h"
#include "game/actors/ColourMark.h"
#include "game/menu/SwitchRow.h"
#include "game/state/PrefKeys.h"

namespace game {

void ColourMarksSwitch::describe(engine::ClassBuilder<ColourMarksSwitch>& b) {
  b.field("state", &ColourMarksSwitch::state).handler("OnColourMarksClick", &ColourMarksSwitch::OnColourMarksClick);
}

// The setting is read again on each update, so a click has only to write the key and need not
// refresh the row.
void ColourMarksSwitch::onUpdate() { SwitchRow::follow(*this, state, ColourMark::switchedOn(engine())); }

void ColourMarksSwitch::OnColourMarksClick() {
  engine::PrefStore& store = engine().store();
  // The new value comes from switchedOn, not from the raw number, so the key ends as 0 or 1.
  store.setInt(prefs::kColourMarks, ColourMark::switchedOn(engine()) ? 0 : 1);
}

}  // namespace game
