// GameReport: one line on how the game in the current map scene went (coins,
// time, difficulty, what it unlocked), for demo runs and soak tests.
#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace game {

std::string gameReport(engine::Engine& engine);
// The game of the current map scene is won or lost; false with none.
bool gameIsOver(engine::Engine& engine);

}  // namespace game
