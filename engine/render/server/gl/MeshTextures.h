// MeshTextures: the tiled textures meshes are drawn with (renderer-internal;
// includes GL). Owns their GL textures; ids index them from 1.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/server/TextureId.h"

namespace engine {

class MeshTextures {
 public:
  MeshTextures() = default;
  ~MeshTextures();
  MeshTextures(const MeshTextures&) = delete;
  MeshTextures& operator=(const MeshTextures&) = delete;

  // From tightly packed RGBA8 pixels, top row first; repeats, mipmapped.
  // A null id with `error` when there are no pixels.
  TextureId create(int width, int height, const std::uint8_t* rgba, std::string& error);
  // Binds `id` to texture unit 0 (nothing for an unknown id).
  void bind(TextureId id) const;

 private:
  std::vector<GLuint> textures_;
};

}  // namespace engine
