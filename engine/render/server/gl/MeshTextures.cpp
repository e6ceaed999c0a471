// MeshTextures: upload with a full mipmap chain, so a ground tiled hundreds
// of times into the distance blurs into its mean instead of shimmering.
#include "engine/render/server/gl/MeshTextures.h"

#include "engine/render/server/gl/GlTexture.h"

namespace engine {

MeshTextures::~MeshTextures() {
  if (!textures_.empty()) glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
}

TextureId MeshTextures::create(int width, int height, const std::uint8_t* rgba, std::string& error) {
  if (width <= 0 || height <= 0 || !rgba) {
    error = "createTexture: no pixels";
    return TextureId{};
  }
  glActiveTexture(GL_TEXTURE0);
  // Nearest between levels: trilinear costs llvmpipe a second fetch a pixel
  // for a blend no one sees on these soft textures.
  const GLuint tex = GlTexture::upload(width, height, rgba, GL_LINEAR_MIPMAP_NEAREST, GL_REPEAT);
  textures_.push_back(tex);
  return TextureId{static_cast<std::uint32_t>(textures_.size())};
}

void MeshTextures::bind(TextureId id) const {
  if (id.isNull() || id.value > textures_.size()) return;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, textures_[id.value - 1]);
}

}  // namespace engine
