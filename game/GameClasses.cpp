// GameClasses: registers every game behaviour class with the engine registry.
// Each class is declared here as it is added.
#include "game/GameClasses.h"

#include "engine/Registry.h"
#include "game/menu/Menu.h"

namespace game {

void registerClasses(engine::Registry& registry) { registry.declare<Zorvika::Menu>("Menu"); }

}  // namespace game
