// MeshLibrary: the unit meshes (see MeshKind) as GL buffers, each with a VAO
// whose per-instance attributes (model matrix, colour, shininess, mark, texture
// scale) come from one shared instance buffer (renderer-internal; includes GL).
// The sphere comes in levels of detail and the round props in a coarse version:
// llvmpipe shades vertices and sets up triangles on one thread, so far ones
// get fewer triangles.
#pragma once

#include <GLES3/gl3.h>

#include <array>

#include "engine/render/server/RenderFrame.h"

namespace engine {

// One instance as laid out in the instance buffer.
struct MeshInstance {
  float model[16];
  float color[4];
  float shininess;
  float mark;  // a SurfaceMark
  float uvScale[2];  // 1 / MeshDraw::tiling
};

class MeshLibrary {
 public:
  // Attribute locations shared with the mesh shaders.
  static constexpr GLuint kPosition = 0;
  static constexpr GLuint kNormal = 1;
  static constexpr GLuint kModel = 2;  // 2..5, one vec4 column each
  static constexpr GLuint kColor = 6;
  static constexpr GLuint kShininess = 7;
  static constexpr GLuint kMark = 8;
  static constexpr GLuint kUv = 9;  // u, v and the two axes that scale them
  static constexpr GLuint kUvScale = 10;

  MeshLibrary() = default;
  ~MeshLibrary();
  MeshLibrary(const MeshLibrary&) = delete;
  MeshLibrary& operator=(const MeshLibrary&) = delete;

  // Mesh ids: a MeshKind's value is the id of its full mesh; the sphere's
  // lower levels of detail follow.
  static constexpr int kSphereLods = 4;  // 288, 128, 72 and 32 triangles
  // Round props (cylinder, cone, capsule) come in a coarse version too, for
  // when they are small on screen: trees and lamps by the dozen.
  static constexpr int kCoarseKinds = 3;
  static constexpr int kMeshCount = kMeshKindCount + kSphereLods - 1 + kCoarseKinds;
  static constexpr int id(MeshKind kind) { return static_cast<int>(kind); }
  // Level 0 is the full sphere.
  static constexpr int sphereLod(int level) {
    return level <= 0 ? id(MeshKind::Sphere) : kMeshKindCount + level - 1;
  }
  // The level whose silhouette stays within about half a pixel of a true
  // circle `diameterPx` across.
  static int sphereLodFor(float diameterPx);
  // The coarse mesh of a round prop kind (-1 for the others), and whether a
  // circle `diameterPx` across may be drawn with it: within a pixel of the
  // true outline, which on a tree crown or a post nobody sees.
  static constexpr int coarse(MeshKind kind) {
    const int first = kMeshKindCount + kSphereLods - 1;
    return kind == MeshKind::Cylinder ? first : kind == MeshKind::Cone ? first + 1 : kind == MeshKind::Capsule ? first + 2 : -1;
  }
  static bool coarseFits(float diameterPx) { return diameterPx < 40.0f; }

  // Builds every mesh; `instanceBuffer` is the GL buffer holding MeshInstances.
  void init(GLuint instanceBuffer);
  // Draws `count` instances of mesh `id` starting at instance `first` of the
  // instance buffer in one call.
  void drawInstanced(int id, int first, int count);
  int triangles(int id) const { return meshes_[static_cast<size_t>(id)].indexCount / 3; }

 private:
  struct Mesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLsizei indexCount = 0;
  };
  std::array<Mesh, kMeshCount> meshes_{};
  GLuint instanceBuffer_ = 0;
};

}  // namespace engine
