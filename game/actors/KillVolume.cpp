// KillVolume: hands every entering ball to its own destroy operation; objects
// without a ball behaviour pass through untouched.
#include "game/actors/KillVolume.h"

#include "engine/core/GameObject.h"
#include "game/actors/Ball.h"

namespace game {

void KillVolume::onTriggerEnter(engine::GameObject& other) {
  if (auto* ball = other.getComponent<Ball>()) ball->DestroyItSelf();
}

}  // namespace game
