// BallQuads: the ray-cast balls' squares as plain triangles, each ball's
// instance data repeated on its shaders::kQuadVertices (renderer-internal).
#pragma once

#include <GLES3/gl3.h>

#include <vector>

#include "engine/render/server/gl/MeshLibrary.h"

namespace engine {

// Not instanced: SwiftShader runs each instance as a draw of its own, so 200
// instanced balls cost the browser far more than 1,200 vertices. The sphere
// shader finds a vertex's corner from its number.
class BallQuads {
 public:
  BallQuads() = default;
  ~BallQuads();
  BallQuads(const BallQuads&) = delete;
  BallQuads& operator=(const BallQuads&) = delete;

  // Needs a current context.
  void init();
  // Draws instances [first, first + count) of `instances` with the bound program.
  void draw(const std::vector<MeshInstance>& instances, int first, int count);

 private:
  GLuint vao_ = 0;
  GLuint buffer_ = 0;
  std::vector<MeshInstance> vertices_;  // kept between frames: a steady frame does not allocate
};

}  // namespace engine
