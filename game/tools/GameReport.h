// GameReport: one line on how the game in the current map scene went (coins,
// time, difficulty, what it unlocked), for demo runs and soak tests.
#pragma once

#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace game {

std::string gameReport(engine::Engine& engine);

// The game's result as numbers (what a replay claims); none outside a map scene.
struct GameResult {
  int map = 0;
  int coins = 0;
  int seconds = 0;
  int step = 0;
  bool lost = false;
  bool won = false;
  bool over = false;  // given up (results shown) or won
};
std::optional<GameResult> gameResult(engine::Engine& engine);

}  // namespace game
