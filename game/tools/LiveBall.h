// LiveBall: which objects the built-in player and the play-feel meters count
// as balls in play: a copy on the tap layer, not on its way out, and shown.
#pragma once

#include "engine/core/GameObject.h"
#include "game/actors/BallTable.h"

namespace game {

class LiveBall {
 public:
  static bool is(const engine::GameObject& o) {
    return o.layer() == BallTable::kLayer && BallTable::number(o.tag()) != 0 && !o.removalPending() &&
           o.activeInHierarchy();
  }
};

}  // namespace game
