// GameClasses: registers every game behaviour class with the engine registry.
// Each class is declared here as it is added.
#include "game/GameClasses.h"

#include "engine/Registry.h"

namespace game {

void registerClasses(engine::Registry& /*registry*/) {}

}  // namespace game
