// ZorvikaGame: the built-in player knows three modes: on (perfect aim every
// few frames), human (a person's reaction, pace and aim) and off. Any other
// mode word is refused, so the script runner can report it.
#include "app/ZorvikaGame.h"

#include "engine/core/Engine.h"

#include "game/GameClasses.h"
#include "game/services/GameSettings.h"
#include "game/tools/GameReport.h"

namespace app {

void ZorvikaGame::registerClasses(engine::Registry& registry) { game::registerClasses(registry); }

bool ZorvikaGame::autoplay(engine::Engine& engine, std::string_view mode) {
  if (mode == "on") player_.setMode(AutoPlayer::Mode::Perfect);
  else if (mode == "human") player_.setMode(AutoPlayer::Mode::Human, engine.seed());
  else if (mode == "off") player_.setMode(AutoPlayer::Mode::Off);
  else return false;
  return true;
}

void ZorvikaGame::feedInput(engine::Engine& engine) { player_.feed(engine); }

GameModule::Services ZorvikaGame::readSettings(const std::filesystem::path& contentDir,
                                               std::vector<std::string>& problems) {
  settings_ = ServiceSettings::read(contentDir / "settings.json", problems);
  return {settings_.ads.has_value(), settings_.gamesService};
}

void ZorvikaGame::attach(engine::Engine& engine) { GameSettings::of(engine).services = settings_; }

std::optional<std::string> ZorvikaGame::report(engine::Engine& engine) { return game::gameReport(engine); }

}  // namespace app
