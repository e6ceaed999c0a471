// RatePrompt: the counter freezes at 4, so the prompt can show only once.
// Every start of the menu scene counts, the returns from a game included.
#include "game/menu/RatePrompt.h"

#include "engine/core/Engine.h"
#include "engine/store/PrefStore.h"
#include "game/SceneLookup.h"
#include "game/menu/Menu.h"
#include "game/menu/MenuDialogs.h"
#include "game/state/PrefKeys.h"

namespace game {

void RatePrompt::describe(engine::ClassBuilder<RatePrompt>& b) {
  b.field("userSessionCount", &RatePrompt::userSessionCount, engine::Access::Private)
      .field("userSessionCountTocheck", &RatePrompt::userSessionCountTocheck, engine::Access::Private)
      .handler("OnRateClick", &RatePrompt::OnRateClick);
}

void RatePrompt::onStart() {
  engine::PrefStore& store = engine().store();
  if (store.getInt(prefs::kMenuStarts) >= userSessionCountTocheck + 1) return;
  userSessionCount = store.getInt(prefs::kMenuStarts);
  store.setInt(prefs::kMenuStarts, userSessionCount + 1);
  if (userSessionCount == userSessionCountTocheck) OnRateClick();
}

void RatePrompt::OnRateClick() {
  // Menu's rate dialog, once no other dialog (the age gate) is open; its
  // misses logged under this class's handler.
  const game::SceneLookup find(*this, "OnRateClick");
  if (auto* menu = find.get<game::Menu>("InternalServices")) return menu->ShowDialogWhenFree(game::dialogs::kRate);
  game::dialogs::kRate.dialog.show(find);
}

}  // namespace game
