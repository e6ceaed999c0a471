// GoalHud: reads the game's clock from the controller every frame; the clock
// stands while the game waits, and past the win the bar stays full.
#include "game/hud/GoalHud.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Slider.h"
#include "game/gameplay/GameController.h"
#include "game/state/PrefKeys.h"

namespace game {

void GoalHud::describe(engine::ClassBuilder<GoalHud>& b) {
  using engine::Access;
  b.field("player", &GoalHud::player)
      .field("hint", &GoalHud::hint)
      .field("wonBefore", &GoalHud::wonBefore, Access::Private);
}

void GoalHud::onStart() {
  // The bar and the hint follow from the first frame's update, once the controller has set up.
  wonBefore = engine().store().getInt(prefs::kWonOnce) == 1;
}

void GoalHud::onUpdate() {
  const GameController* game = player ? player->getComponent<GameController>() : nullptr;
  if (!game) return;
  if (auto* bar = gameObject().getComponent<engine::Slider>())
    bar->setValue(std::clamp(game->Played() / GameController::kWinSeconds, 0.0f, 1.0f));
  if (hint) hint->setActive(!wonBefore && game->InStartDelay());
}

}  // namespace game
