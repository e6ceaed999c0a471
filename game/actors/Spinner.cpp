// Spinner: a per-frame turn, not scaled by time, so the spin follows the
// frame rate.
#include "game/actors/Spinner.h"

#include "engine/core/Transform.h"

namespace game {

void Spinner::onUpdate() { transform().rotateLocal({0.0f, 0.0f, 0.1f}); }

}  // namespace game
