// GameClasses: the one place the game's behaviour classes are registered, so
// scene files can name them. The app calls it once, before the first scene.
#pragma once

namespace engine {
class Registry;
}

namespace game {

void registerClasses(engine::Registry& registry);

}  // namespace game
