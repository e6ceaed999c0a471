// ZorvikaGame: the built-in player knows four modes: on (perfect aim every
// few frames), human (a person's reaction, pace and aim), swipe (a finger
// slid over the balls, with its speed and jitter) and off. Any other mode
// word is refused, so the script runner can report it.
#include "app/ZorvikaGame.h"

#include <cmath>
#include <sstream>
#include <string>

#include "app/DecimalText.h"
#include "engine/core/Engine.h"

#include "game/GameClasses.h"
#include "game/services/GameSettings.h"
#include "game/tools/GameReport.h"

namespace app {

void ZorvikaGame::registerClasses(engine::Registry& registry) { game::registerClasses(registry); }

namespace {

// "swipe", "swipe SPEED" or "swipe SPEED JITTER" (mm/s, mm); false for anything else.
bool readSwipe(std::string_view mode, SwipeHand::Settings& out) {
  std::istringstream words{std::string(mode)};
  std::string word;
  if (!(words >> word) || word != "swipe") return false;
  float* slots[] = {&out.speed, &out.jitter};
  for (float* slot : slots) {
    if (!(words >> word)) return true;
    double value = 0.0;
    if (!readDecimal(word, value) || !std::isfinite(value) || value < 0.0) return false;
    *slot = static_cast<float>(value);
  }
  return !(words >> word) && out.speed > 0.0f;
}

}  // namespace

bool ZorvikaGame::autoplay(engine::Engine& engine, std::string_view mode) {
  SwipeHand::Settings swipe;
  if (mode == "on") player_.setMode(AutoPlayer::Mode::Perfect);
  else if (readSwipe(mode, swipe)) player_.setMode(AutoPlayer::Mode::Swipe, engine.seed(), swipe);
  else if (mode == "human") player_.setMode(AutoPlayer::Mode::Human, engine.seed());
  else if (mode == "off") player_.setMode(AutoPlayer::Mode::Off);
  else return false;
  return true;
}

void ZorvikaGame::feedInput(engine::Engine& engine) {
  sizes_.frame(engine);
  player_.feed(engine);
}

bool ZorvikaGame::watchBallSizes(engine::Engine&) {
  sizes_.setOn(true);
  return true;
}

GameModule::Services ZorvikaGame::readSettings(const std::filesystem::path& contentDir,
                                               std::vector<std::string>& problems) {
  settings_ = ServiceSettings::read(contentDir / "settings.json", problems);
  return {settings_.ads.has_value(), settings_.gamesService};
}

void ZorvikaGame::attach(engine::Engine& engine) {
  GameSettings::of(engine).services = settings_;
  engine.sounds().setPressClip("click");  // content/sounds/click.wav: every button press clicks
}

std::optional<std::string> ZorvikaGame::report(engine::Engine& engine) { return game::gameReport(engine); }

}  // namespace app
