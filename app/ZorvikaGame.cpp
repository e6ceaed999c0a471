// ZorvikaGame: the built-in player knows two modes, on and off.
#include "app/ZorvikaGame.h"

#include "game/GameClasses.h"
#include "game/tools/GameReport.h"

namespace app {

void ZorvikaGame::registerClasses(engine::Registry& registry) { game::registerClasses(registry); }

bool ZorvikaGame::autoplay(engine::Engine& /*engine*/, std::string_view mode) {
  if (mode != "on" && mode != "off") return false;
  player_.setEnabled(mode == "on");
  return true;
}

void ZorvikaGame::feedInput(engine::Engine& engine) { player_.feed(engine); }

std::optional<std::string> ZorvikaGame::report(engine::Engine& engine) { return game::gameReport(engine); }

}  // namespace app
