// GlTexture: the one way a picture of RGBA8 pixels becomes a mipmapped GL
// texture (renderer-internal; includes GL), for sprites and mesh textures.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>

namespace engine {

class GlTexture {
 public:
  // Uploads tightly packed pixels, top row first, on the active texture
  // unit and leaves nothing bound there. The caller owns the texture.
  static GLuint upload(int width, int height, const std::uint8_t* rgba, GLint minFilter, GLint wrap);
};

}  // namespace engine
