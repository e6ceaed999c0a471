// ShadowMap: the directional light's depth map for one camera pass: a square
// window over the pass's shadow casters, snapped to whole texels, holding
// back faces. Off (quietly) when its size is 0 or the driver refuses it.
#pragma once

#include <GLES3/gl3.h>

#include <string>

#include "engine/math/Mat4.h"
#include "engine/render/server/RenderFrame.h"
#include "engine/render/server/Renderer.h"
#include "engine/render/server/gl/GlShader.h"
#include "engine/render/server/gl/MeshBatcher.h"
#include "engine/render/server/gl/MeshLibrary.h"

namespace engine {

class ShadowMap {
 public:
  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // `size` texels a side; false with `error` when the depth program fails.
  bool init(int size, std::string& error);
  bool available() const { return fbo_ != 0; }

  // Draws the casters of `batches` into the map; false when there was
  // nothing to draw (shadows off for the pass, no casters, no light).
  bool render(const CameraPass& pass, const MeshBatcher& batches, MeshLibrary& meshes, RenderStats& stats);
  // World -> map coordinates (0..1 and depth) of the last render().
  const Mat4& matrix() const { return matrix_; }
  // One texel's size in world units in the last render().
  float texelWorld() const { return texelWorld_; }
  int size() const { return size_; }
  // Binds the map to texture unit 1, or a 1x1 stand-in that keeps the
  // samplers valid when `rendered` is false.
  void bind(bool rendered) const;
  static void unbind();

 private:
  int size_ = 0;
  GlShader program_;
  GLint lightViewProj_ = -1;
  GLuint texture_ = 0;
  GLuint fbo_ = 0;
  GLuint standIn_ = 0;
  Mat4 matrix_;
  float texelWorld_ = 0.0f;
};

}  // namespace engine
