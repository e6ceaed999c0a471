// SeenBall: one ball as a person saw it in one frame: where it was and the
// motion seen then (world units), for the built-in player's perception.
#pragma once

#include <cstdint>

#include "engine/math/Vec3.h"

namespace game {

struct SeenBall {
  std::uint64_t id = 0;
  engine::Vec3 position;
  engine::Vec3 velocity;
};

}  // namespace game
