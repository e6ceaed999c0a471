// ZorvikaGame: the built-in player knows five modes: on (perfect aim every
// few frames), human (a person's reaction, pace and aim), swipe (a finger
// slid over the balls, with its preset, speed, jitter and reaction), sweep
// (a blind finger at one height) and off. Any other mode word is refused,
// so the script runner can report it.
#include "app/ZorvikaGame.h"

#include <cmath>
#include <sstream>
#include <string>

#include "app/DecimalText.h"
#include "engine/core/Engine.h"

#include "game/GameClasses.h"
#include "game/maps/MapTable.h"
#include "game/state/PrefKeys.h"
#include "game/services/GameSettings.h"
#include "game/tools/GameReport.h"

namespace app {

void ZorvikaGame::registerClasses(engine::Registry& registry) { game::registerClasses(registry); }

namespace {

// One number of a mode, 0 or more (above 0 with `above0`), or "-" to keep `slot`
// as it is; false for anything else.
bool readWord(const std::string& word, float& slot, bool above0) {
  if (word == "-") return true;
  double value = 0.0;
  if (!readDecimal(word, value) || !std::isfinite(value) || value < 0.0 || (above0 && value == 0.0)) return false;
  slot = static_cast<float>(value);
  return true;
}

// "swipe [PRESET] [SPEED [JITTER [REACTION]]]" (mm/s, mm, ms); false for anything else.
bool readSwipe(std::string_view mode, game::SwipeHand::Settings& out) {
  std::istringstream words{std::string(mode)};
  std::string word;
  if (!(words >> word) || word != "swipe") return false;
  out = *game::SwipeHand::preset("average");
  if (!(words >> word)) return true;
  if (auto preset = game::SwipeHand::preset(word)) {
    out = *preset;
    if (!(words >> word)) return true;
  }
  float reactionMs = out.reaction * 1000.0f;
  float* slots[] = {&out.speed, &out.jitter, &reactionMs};
  for (std::size_t i = 0; i < std::size(slots); ++i) {
    if (!readWord(word, *slots[i], i == 0)) return false;
    if (!(words >> word)) break;
    if (i + 1 == std::size(slots)) return false;  // a word too many
  }
  out.reaction = reactionMs / 1000.0f;
  return true;
}

// "sweep [HEIGHT [SPEED]]" (a share of the screen's height, mm/s).
bool readSweep(std::string_view mode, game::SweepHand::Settings& out) {
  std::istringstream words{std::string(mode)};
  std::string word;
  if (!(words >> word) || word != "sweep") return false;
  float* slots[] = {&out.height, &out.speed};
  for (std::size_t i = 0; i < std::size(slots); ++i) {
    if (!(words >> word)) return true;
    if (!readWord(word, *slots[i], i == 1)) return false;
  }
  return !(words >> word) && out.height <= 1.0f;
}

}  // namespace

bool ZorvikaGame::autoplay(engine::Engine& engine, std::string_view mode) {
  game::SwipeHand::Settings swipe;
  game::SweepHand::Settings sweep;
  if (mode == "on") player_.setMode(game::AutoPlayer::Mode::Perfect);
  else if (readSwipe(mode, swipe)) player_.setMode(game::AutoPlayer::Mode::Swipe, engine.seed(), swipe);
  else if (readSweep(mode, sweep)) player_.setSweep(sweep);
  else if (mode == "human") player_.setMode(game::AutoPlayer::Mode::Human, engine.seed());
  else if (mode == "off") player_.setMode(game::AutoPlayer::Mode::Off);
  else return false;
  return true;
}

void ZorvikaGame::feedInput(engine::Engine& engine) {
  sizes_.frame(engine);
  feel_.frame(engine);
  player_.feed(engine);
}

bool ZorvikaGame::watchBallSizes(engine::Engine&) {
  sizes_.setOn(true);
  return true;
}

bool ZorvikaGame::watchFeel(engine::Engine&) {
  feel_.setOn(true);
  return true;
}

GameModule::Services ZorvikaGame::readSettings(const std::filesystem::path& contentDir,
                                               std::vector<std::string>& problems) {
  settings_ = game::ServiceSettings::read(contentDir / "settings.json", problems);
  Services services{settings_.ads.has_value(), settings_.gamesService, settings_.gamesServer, {}};
  // The server names an achievement by its map row's settings key.
  for (int map = 1; map <= game::MapTable::kMaps; ++map)
    if (const char* key = game::MapTable::at(map).achievementSetting)
      if (!settings_.games.achievement(map).empty()) services.achievementNames[settings_.games.achievement(map)] = key;
  return services;
}

void ZorvikaGame::attach(engine::Engine& engine) {
  game::GameSettings::of(engine).services = settings_;
  engine.sounds().setPressClip("click");  // content/sounds/click.wav: every button press clicks
}

MapChoice ZorvikaGame::maps() const {
  std::vector<MapChoice::Map> maps;
  for (int n = 1; n <= game::MapTable::kMaps; ++n) {
    const game::MapRow& row = game::MapTable::at(n);
    maps.push_back({n, row.name, row.scene, row.opens, row.menu.button != nullptr});
  }
  return MapChoice(game::prefs::kCurrentMap, std::move(maps));
}

bool ZorvikaGame::gameOver(engine::Engine& engine) { return game::gameIsOver(engine); }

std::optional<std::string> ZorvikaGame::report(engine::Engine& engine) { return game::gameReport(engine); }

std::optional<GameModule::Result> ZorvikaGame::result(engine::Engine& engine) { return game::gameResult(engine); }

}  // namespace app
