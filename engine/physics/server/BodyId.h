// BodyId: a physics world's handle to one body, passed by value. The slot
// index keys side tables; the generation tells a stale handle from its slot's new body.
#pragma once

#include <cstdint>

namespace engine {

struct BodyId {
  std::uint32_t index = 0;       // slot in the world, below the bodies ever alive at once
  std::uint32_t generation = 0;  // 0: no body (a default BodyId)

  constexpr bool isNull() const { return generation == 0; }
  friend constexpr bool operator==(BodyId, BodyId) = default;
};

}  // namespace engine
