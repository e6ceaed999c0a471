// BallQuads: the instance attributes of the mesh shaders read per vertex
// (divisor 0) from a buffer of repeated instances.
#include "engine/render/server/gl/BallQuads.h"

#include <cstddef>

#include "engine/render/server/gl/RenderShaders.h"

namespace engine {

namespace {
// Draws a range of balls in one plain draw call by copying each ball's MeshInstance once per
// vertex. init() records the attribute layout in the vertex array, and draw() refills the buffer
// and draws with whatever program is bound, so init() must come first.
constexpr auto kStride = static_cast<GLsizei>(sizeof(MeshInstance));
}  // namespace

BallQuads::~BallQuads() {
  glDeleteBuffers(1, &buffer_);
  glDeleteVertexArrays(1, &vao_);
}

void BallQuads::init() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  auto attribute = [](GLuint location, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(offset));
  };
  // A mat4 attribute takes four consecutive locations, one per column; the columns start 0, 16, 32
  // and 48 bytes into `model`.
  for (GLuint c = 0; c < 4; ++c)
    attribute(MeshLibrary::kModel + c, 4, offsetof(MeshInstance, model) + c * 4 * sizeof(float));
  attribute(MeshLibrary::kColor, 4, offsetof(MeshInstance, color));
  attribute(MeshLibrary::kShininess, 1, offsetof(MeshInstance, shininess));
  attribute(MeshLibrary::kMark, 1, offsetof(MeshInstance, mark));
  glBindVertexArray(0);
}

void BallQuads::draw(const std::vector<MeshInstance>& instances, int first, int count) {
  if (count <= 0) return;
  vertices_.clear();
  // The vertices of a ball are identical, so their order matters: the shader tells corners apart
  // by vertex number. With 6 vertices per ball, ball 2 of the range owns vertices 12 to 17.
  for (int i = first; i < first + count; ++i)
    vertices_.insert(vertices_.end(), shaders::kQuadVertices, instances[static_cast<std::size_t>(i)]);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(MeshInstance)), vertices_.data(),
               GL_STREAM_DRAW);
  // Starts at 0, not `first`, because vertices_ holds just the requested range.
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  glBindVertexArray(0);
}

}  // namespace engine
