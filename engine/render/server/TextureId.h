// TextureId: a renderer's handle to one mesh texture (tiled, mipmapped),
// passed by value. Textures live as long as their renderer.
#pragma once

#include <cstdint>

namespace engine {

struct TextureId {
  std::uint32_t value = 0;  // from 1 in creation order; 0: none (flat colour, or a failed load)

  constexpr bool isNull() const { return value == 0; }
  friend constexpr bool operator==(TextureId, TextureId) = default;
};

}  // namespace engine
