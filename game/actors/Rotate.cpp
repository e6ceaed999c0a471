// Rotate: a per-frame turn, not scaled by time, so the spin follows the
// frame rate.
#include "game/actors/Rotate.h"

#include "engine/core/Transform.h"

void Rotate::onUpdate() { transform().rotateLocal({0.0f, 0.0f, 0.1f}); }
