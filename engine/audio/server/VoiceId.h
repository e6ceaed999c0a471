// VoiceId: an audio device's handle to one voice, passed by value. The
// generation tells a destroyed voice's id from the next voice in its slot.
#pragma once

#include <cstdint>

namespace engine {

struct VoiceId {
  std::uint32_t slot = 0;        // the voice's slot, and its mixer channel
  std::uint32_t generation = 0;  // 0: no voice (a default VoiceId)

  constexpr bool isNull() const { return generation == 0; }
  friend constexpr bool operator==(VoiceId, VoiceId) = default;
};

}  // namespace engine
