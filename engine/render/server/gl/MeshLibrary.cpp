// MeshLibrary: generates the unit sphere (subdivided octahedron: 288
// triangles, and 128, 72, 32 for far balls), box, plane, cylinder, ramp,
// cone and capsule with texture coordinates, and draws them instanced.
#include "engine/render/server/gl/MeshLibrary.h"

#include <cmath>
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

namespace engine {

namespace {

// uv in the unit mesh's metres; au, av: the model axis (0 x, 1 y, 2 z)
// whose scale stretches u and v.
struct Vertex {
  float px, py, pz;
  float nx, ny, nz;
  float u, v;
  float au, av;
};

int dominantAxis(const Vec3& d) {
  const float x = std::abs(d.x), y = std::abs(d.y), z = std::abs(d.z);
  return x >= y && x >= z ? 0 : (y >= z ? 1 : 2);
}

struct Geometry {
  std::vector<Vertex> vertices;
  std::vector<std::uint16_t> indices;

  std::uint16_t add(const Vec3& p, const Vec3& n, float u = 0, float v = 0, int au = 0, int av = 1) {
    vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, u, v, float(au), float(av)});
    return static_cast<std::uint16_t>(vertices.size() - 1);
  }
  // A flat polygon (convex, counter-clockwise seen from outside). Its v runs
  // up the face (along -z on a level one), u across, never mirrored.
  void face(std::initializer_list<Vec3> corners) {
    std::vector<Vec3> c(corners);
    Vec3 n = (c[1] - c[0]).cross(c[2] - c[0]).normalized();
    Vec3 up = std::abs(n.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{0, 0, -1};
    const Vec3 vAxis = (up - n * n.dot(up)).normalized();
    const Vec3 uAxis = vAxis.cross(n);
    std::uint16_t base = static_cast<std::uint16_t>(vertices.size());
    for (const Vec3& p : c) add(p, n, p.dot(uAxis), p.dot(vAxis), dominantAxis(uAxis), dominantAxis(vAxis));
    for (std::size_t i = 1; i + 1 < c.size(); ++i) {
      indices.push_back(base);
      indices.push_back(static_cast<std::uint16_t>(base + i));
      indices.push_back(static_cast<std::uint16_t>(base + i + 1));
    }
  }
};

// Octahedron with each face split into n*n triangles, pushed onto the
// sphere: even triangles, and a silhouette of 4n edges around the equator.
Geometry sphere(int n) {
  Geometry g;
  for (int sx : {1, -1})
    for (int sy : {1, -1})
      for (int sz : {1, -1}) {
        Vec3 a{float(sx), 0, 0}, b{0, float(sy), 0}, c{0, 0, float(sz)};
        // Keep counter-clockwise seen from outside.
        if (sx * sy * sz < 0) std::swap(b, c);
        std::uint16_t base = static_cast<std::uint16_t>(g.vertices.size());
        // Row i has n - i + 1 vertices: a*(1-u-v) + b*u + c*v with u = j/n, v = i/n.
        auto at = [&](int i, int j) {
          int offset = 0;
          for (int r = 0; r < i; ++r) offset += n - r + 1;
          return static_cast<std::uint16_t>(base + offset + j);
        };
        for (int i = 0; i <= n; ++i)
          for (int j = 0; j <= n - i; ++j) {
            float u = float(j) / float(n), v = float(i) / float(n);
            Vec3 p = (a * (1 - u - v) + b * u + c * v).normalized();
            g.add(p * 0.5f, p);
          }
        for (int i = 0; i < n; ++i)
          for (int j = 0; j < n - i; ++j) {
            g.indices.insert(g.indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j)});
            if (j + 1 < n - i)
              g.indices.insert(g.indices.end(), {at(i, j + 1), at(i + 1, j + 1), at(i + 1, j)});
          }
      }
  return g;
}

Geometry box() {
  Geometry g;
  const float h = 0.5f;
  g.face({{-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}});      // +z
  g.face({{h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}});  // -z
  g.face({{h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}});      // +x
  g.face({{-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}});  // -x
  g.face({{-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}});      // +y
  g.face({{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}});  // -y
  return g;
}

Geometry plane() {
  Geometry g;
  g.face({{-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}});
  return g;
}

Geometry cylinder(int segments) {
  Geometry g;
  const float pi = std::numbers::pi_v<float>;
  // Side: shared vertices per column with radial normals.
  std::uint16_t base = static_cast<std::uint16_t>(g.vertices.size());
  for (int i = 0; i <= segments; ++i) {
    float a = 2 * pi * float(i) / float(segments);
    Vec3 n{std::sin(a), 0, std::cos(a)};
    g.add({n.x * 0.5f, -0.5f, n.z * 0.5f}, n, a * 0.5f, -0.5f, 0, 1);
    g.add({n.x * 0.5f, 0.5f, n.z * 0.5f}, n, a * 0.5f, 0.5f, 0, 1);
  }
  for (int i = 0; i < segments; ++i) {
    auto b0 = static_cast<std::uint16_t>(base + 2 * i), t0 = static_cast<std::uint16_t>(b0 + 1);
    auto b1 = static_cast<std::uint16_t>(b0 + 2), t1 = static_cast<std::uint16_t>(b0 + 3);
    g.indices.insert(g.indices.end(), {b0, b1, t1, b0, t1, t0});
  }
  // Caps as fans.
  for (float y : {0.5f, -0.5f}) {
    Vec3 n{0, y > 0 ? 1.0f : -1.0f, 0};
    std::uint16_t centre = g.add({0, y, 0}, n, 0, 0, 0, 2);
    for (int i = 0; i <= segments; ++i) {
      float a = 2 * pi * float(i) / float(segments);
      const float x = std::sin(a) * 0.5f, z = std::cos(a) * 0.5f;
      g.add({x, y, z}, n, x, -z, 0, 2);
    }
    for (int i = 0; i < segments; ++i) {
      auto p0 = static_cast<std::uint16_t>(centre + 1 + i);
      auto p1 = static_cast<std::uint16_t>(p0 + 1);
      if (y > 0)
        g.indices.insert(g.indices.end(), {centre, p0, p1});
      else
        g.indices.insert(g.indices.end(), {centre, p1, p0});
    }
  }
  return g;
}

Geometry ramp() {
  Geometry g;
  const float h = 0.5f;
  g.face({{-h, -h, h}, {h, -h, h}, {h, h, -h}, {-h, h, -h}});      // slope
  g.face({{h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}});    // back (-z)
  g.face({{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}});    // bottom
  g.face({{h, -h, h}, {h, -h, -h}, {h, h, -h}});                   // +x side
  g.face({{-h, -h, -h}, {-h, -h, h}, {-h, h, -h}});                // -x side
  return g;
}

Geometry cone(int segments) {
  Geometry g;
  const float pi = std::numbers::pi_v<float>;
  // Side: a base vertex and an apex vertex per column, normals across the
  // slope (height 1 over radius 0.5).
  for (int i = 0; i <= segments; ++i) {
    float a = 2 * pi * float(i) / float(segments);
    Vec3 n = Vec3{std::sin(a), 0.5f, std::cos(a)}.normalized();
    g.add({std::sin(a) * 0.5f, -0.5f, std::cos(a) * 0.5f}, n, a * 0.5f, -0.5f, 0, 1);
    float mid = a + pi / float(segments);
    g.add({0, 0.5f, 0}, Vec3{std::sin(mid), 0.5f, std::cos(mid)}.normalized(), a * 0.5f, 0.5f, 0, 1);
  }
  for (int i = 0; i < segments; ++i) {
    auto b0 = static_cast<std::uint16_t>(2 * i), top = static_cast<std::uint16_t>(b0 + 1);
    g.indices.insert(g.indices.end(), {b0, static_cast<std::uint16_t>(b0 + 2), top});
  }
  const Vec3 down{0, -1, 0};
  std::uint16_t centre = g.add({0, -0.5f, 0}, down, 0, 0, 0, 2);
  for (int i = 0; i <= segments; ++i) {
    float a = 2 * pi * float(i) / float(segments);
    const float x = std::sin(a) * 0.5f, z = std::cos(a) * 0.5f;
    g.add({x, -0.5f, z}, down, x, -z, 0, 2);
  }
  for (int i = 0; i < segments; ++i) {
    auto p0 = static_cast<std::uint16_t>(centre + 1 + i);
    g.indices.insert(g.indices.end(), {centre, static_cast<std::uint16_t>(p0 + 1), p0});
  }
  return g;
}

// Rings from the top pole down: a half sphere of radius 0.25 on each end of
// a tube; the equator ring comes twice, once for each end's centre.
Geometry capsule(int segments, int ringsPerEnd) {
  Geometry g;
  const float pi = std::numbers::pi_v<float>;
  const float r = 0.25f;
  int rings = 0;
  for (int end = 0; end < 2; ++end)
    for (int k = 0; k <= ringsPerEnd; ++k, ++rings) {
      const float phi = (float(k) / float(ringsPerEnd) + float(end)) * pi * 0.5f;
      const float centre = end == 0 ? r : -r;
      for (int i = 0; i <= segments; ++i) {
        float a = 2 * pi * float(i) / float(segments);
        Vec3 n{std::sin(phi) * std::sin(a), std::cos(phi), std::sin(phi) * std::cos(a)};
        Vec3 p{n.x * r, centre + n.y * r, n.z * r};
        g.add(p, n, a * r, p.y, 0, 1);
      }
    }
  const int row = segments + 1;
  for (int j = 0; j + 1 < rings; ++j)
    for (int i = 0; i < segments; ++i) {
      auto t0 = static_cast<std::uint16_t>(j * row + i), t1 = static_cast<std::uint16_t>(t0 + 1);
      auto b0 = static_cast<std::uint16_t>(t0 + row), b1 = static_cast<std::uint16_t>(b0 + 1);
      g.indices.insert(g.indices.end(), {b0, b1, t1, b0, t1, t0});
    }
  return g;
}

}  // namespace

MeshLibrary::~MeshLibrary() {
  for (Mesh& m : meshes_) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
  }
}

int MeshLibrary::sphereLodFor(float diameterPx) {
  // An octasphere of n has 4n edges round its silhouette; the gap to the
  // circle is r(1 - cos(pi / 4n)), at most 0.5 px while d <= 3.2 n^2.
  if (diameterPx > 52.0f) return 0;  // n = 6
  if (diameterPx > 29.0f) return 1;  // n = 4
  if (diameterPx > 13.0f) return 2;  // n = 3
  return 3;                          // n = 2
}

void MeshLibrary::init(GLuint instanceBuffer) {
  instanceBuffer_ = instanceBuffer;
  const Geometry geometries[kMeshCount] = {sphere(6), box(),     plane(),   cylinder(24), ramp(),
                                           cone(16),  capsule(16, 4), sphere(4), sphere(3), sphere(2),
                                           cylinder(10), cone(10), capsule(10, 2)};
  for (int k = 0; k < kMeshCount; ++k) {
    const Geometry& g = geometries[k];
    Mesh& m = meshes_[static_cast<size_t>(k)];
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.vertices.size() * sizeof(Vertex)),
                 g.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(g.indices.size() * sizeof(std::uint16_t)),
                 g.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, px)));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, nx)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    for (GLuint a = kModel; a <= kUvScale; ++a) {
      if (a == kUv) continue;
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
    m.indexCount = static_cast<GLsizei>(g.indices.size());
  }
  glBindVertexArray(0);
}

void MeshLibrary::drawInstanced(int id, int first, int count) {
  if (count <= 0 || id < 0 || id >= kMeshCount) return;
  const Mesh& m = meshes_[static_cast<size_t>(id)];
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // GLES 3.0 has no base instance: point the instance attributes at `first`.
  const auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
  const std::size_t base = static_cast<std::size_t>(first) * sizeof(MeshInstance);
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(kModel + c, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(MeshInstance, model) +
                                                        c * 4 * sizeof(float)));
  glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(base + offsetof(MeshInstance, color)));
  glVertexAttribPointer(kShininess, 1, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(base + offsetof(MeshInstance, shininess)));
  glVertexAttribPointer(kMark, 1, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(base + offsetof(MeshInstance, mark)));
  glVertexAttribPointer(kUvScale, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(base + offsetof(MeshInstance, uvScale)));
  glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr, count);
}

}  // namespace engine
