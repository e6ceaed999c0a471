// GameReport: one line on how the game in the current map scene went (coins,
// time, difficulty, what it unlocked), for demo runs and soak tests.
#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace game {

std::string gameReport(engine::Engine& engine);
// Nothing more will happen to report: the game of the current scene is won
// or lost, or the scene holds none (the menu).
bool gameIsOver(engine::Engine& engine);

}  // namespace game
