// GameSettings: the typed reach into the engine's service slot.
#include "game/services/GameSettings.h"

#include "engine/core/Engine.h"

namespace game {

GameSettings& GameSettings::of(engine::Engine& engine) { return engine.service<GameSettings>(); }

}  // namespace game
