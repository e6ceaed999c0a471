// MeshTextures: upload with a full mipmap chain, so a ground tiled hundreds
// of times into the distance blurs into its mean instead of shimmering.
#include "engine/render/server/gl/MeshTextures.h"

namespace engine {

MeshTextures::~MeshTextures() {
  if (!textures_.empty()) glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
}

TextureId MeshTextures::create(int width, int height, const std::uint8_t* rgba, std::string& error) {
  if (width <= 0 || height <= 0 || !rgba) {
    error = "createTexture: no pixels";
    return TextureId{};
  }
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, tex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glGenerateMipmap(GL_TEXTURE_2D);
  // Nearest between levels: trilinear costs llvmpipe a second fetch a pixel
  // for a blend no one sees on these soft textures.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glBindTexture(GL_TEXTURE_2D, 0);
  textures_.push_back(tex);
  return TextureId{static_cast<std::uint32_t>(textures_.size())};
}

void MeshTextures::bind(TextureId id) const {
  if (id.isNull() || id.value > textures_.size()) return;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, textures_[id.value - 1]);
}

}  // namespace engine
