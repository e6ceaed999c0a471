// ClipId: an audio device's handle to one loaded clip, passed by value.
// Clips live as long as their device, so an index is all it takes.
#pragma once

#include <cstdint>

namespace engine {

struct ClipId {
  std::int32_t index = -1;  // in load order; -1: no clip (a default ClipId, or a failed load)

  constexpr bool isNull() const { return index < 0; }
  friend constexpr bool operator==(ClipId, ClipId) = default;
};

}  // namespace engine
