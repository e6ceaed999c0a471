// Destroy: hands every entering ball to its own destroy operation; objects
// without a ball behaviour pass through untouched.
#include "game/actors/Destroy.h"

#include "engine/core/GameObject.h"
#include "game/actors/EnemyManager2.h"

void Destroy::onTriggerEnter(engine::GameObject& other) {
  if (auto* ball = other.getComponent<EnemyManager2>()) ball->DestroyItSelf();
}
