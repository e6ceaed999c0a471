// SpriteId: a renderer's handle to one sprite texture, passed by value.
// Sprites live as long as their renderer, so an index is all it takes.
#pragma once

#include <cstdint>

namespace engine {

struct SpriteId {
  std::uint32_t value = 0;  // from 1 in creation order; 0: no sprite (a default SpriteId, or a failed load)

  constexpr bool isNull() const { return value == 0; }
  friend constexpr bool operator==(SpriteId, SpriteId) = default;
};

}  // namespace engine
