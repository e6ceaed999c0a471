// MeshBatcher: frustum culling by bounding sphere, a level of detail per
// tessellated sphere, and a counting sort that gives one call per mesh.
#include "engine/render/server/gl/MeshBatcher.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

using Plane = std::array<float, 4>;

// View frustum planes (Gribb-Hartmann), normalised.
std::array<Plane, 6> frustumPlanes(const Mat4& vp) {
  std::array<Plane, 6> planes{};
  for (int i = 0; i < 3; ++i)
    for (int sign = 0; sign < 2; ++sign) {
      Plane& pl = planes[static_cast<std::size_t>(i * 2 + sign)];
      for (int c = 0; c < 4; ++c) pl[static_cast<std::size_t>(c)] = vp(3, c) + (sign ? -vp(i, c) : vp(i, c));
      const float len = std::sqrt(pl[0] * pl[0] + pl[1] * pl[1] + pl[2] * pl[2]);
      for (float& v : pl) v /= len > 0 ? len : 1.0f;
    }
  return planes;
}

bool inside(const std::array<Plane, 6>& planes, const Vec3& c, float r) {
  for (const Plane& pl : planes)
    if (pl[0] * c.x + pl[1] * c.y + pl[2] * c.z + pl[3] < -r) return false;
  return true;
}

void toInstance(const MeshDraw& d, MeshInstance& inst) {
  std::copy(d.model.m.begin(), d.model.m.end(), inst.model);
  inst.color[0] = d.color.r;
  inst.color[1] = d.color.g;
  inst.color[2] = d.color.b;
  inst.color[3] = d.color.a;
  inst.shininess = d.shininess;
  inst.mark = static_cast<float>(d.mark);
  inst.uvScale[0] = d.tiling[0] > 0 ? 1.0f / d.tiling[0] : 1.0f;
  inst.uvScale[1] = d.tiling[1] > 0 ? 1.0f / d.tiling[1] : 1.0f;
}

}  // namespace

float MeshBatcher::boundingRadius(const float* m) {
  float c0 = m[0] * m[0] + m[1] * m[1] + m[2] * m[2];
  float c1 = m[4] * m[4] + m[5] * m[5] + m[6] * m[6];
  float c2 = m[8] * m[8] + m[9] * m[9] + m[10] * m[10];
  return 0.5f * std::sqrt(c0 + c1 + c2);
}

void MeshBatcher::build(const RenderFrame& frame, const CameraPass& pass, int viewportH, bool impostors,
                        bool withCasters) {
  instances_.clear();
  opaque_.clear();
  transparent_.clear();
  casters_.clear();
  sortVisible(frame, pass, viewportH, impostors);
  fillOpaque(frame);
  fillTransparent(frame);
  if (withCasters) fillCasters(frame, pass);
}

int MeshBatcher::keyOf(int meshId, TextureId texture) {
  if (texture.isNull()) return meshId;
  // A handful of textures a frame: a linear search beats a map.
  std::size_t slot = 0;
  while (slot < textures_.size() && !(textures_[slot] == texture)) ++slot;
  if (slot == textures_.size()) textures_.push_back(texture);
  return static_cast<int>(slot + 1) * MeshLibrary::kMeshCount + meshId;
}

void MeshBatcher::sortVisible(const RenderFrame& frame, const CameraPass& pass, int viewportH, bool impostors) {
  const auto n = static_cast<int>(frame.meshes.size());
  meshIds_.assign(static_cast<std::size_t>(n), -1);
  keys_.assign(static_cast<std::size_t>(n), -1);
  textures_.clear();
  counts_.assign(static_cast<std::size_t>(MeshLibrary::kMeshCount), 0);
  order_.clear();
  opaqueOrder_.clear();
  const auto planes = frustumPlanes(pass.proj * pass.view);
  const float pxPerUnit = pass.proj(1, 1) * float(viewportH) * 0.5f;
  for (int i = 0; i < n; ++i) {
    const MeshDraw& d = frame.meshes[static_cast<std::size_t>(i)];
    if (!(d.layers & pass.layerMask) || d.color.a <= 0.0f) continue;
    const float* m = d.model.m.data();
    const float r = boundingRadius(m);
    const Vec3 c{m[12], m[13], m[14]};
    if (!inside(planes, c, r)) continue;
    int id = MeshLibrary::id(d.kind);
    if (d.kind == MeshKind::Sphere && !impostors) {
      // Clip w of the centre: the view depth under a perspective projection.
      const Vec3 v = pass.view.transformPoint(c);
      const float w = pass.proj(3, 0) * v.x + pass.proj(3, 1) * v.y + pass.proj(3, 2) * v.z + pass.proj(3, 3);
      const float diameter = r * 1.1547f;  // r is the half diagonal of its cube: 0.866 d
      id = MeshLibrary::sphereLod(MeshLibrary::sphereLodFor(diameter * pxPerUnit / std::max(w, 1e-3f)));
    } else if (const int coarse = MeshLibrary::coarse(d.kind); coarse >= 0) {
      // Across its round side: the larger of the x and z scales (a capsule is half as wide).
      const Vec3 v = pass.view.transformPoint(c);
      const float w = pass.proj(3, 0) * v.x + pass.proj(3, 1) * v.y + pass.proj(3, 2) * v.z + pass.proj(3, 3);
      const float across = std::sqrt(std::max(m[0] * m[0] + m[1] * m[1] + m[2] * m[2], m[8] * m[8] + m[9] * m[9] + m[10] * m[10])) *
                           (d.kind == MeshKind::Capsule ? 0.5f : 1.0f);
      if (MeshLibrary::coarseFits(across * pxPerUnit / std::max(w, 1e-3f))) id = coarse;
    }
    const float z = pass.view.transformPoint(c).z;
    meshIds_[static_cast<std::size_t>(i)] = id;
    // Ray-cast spheres take no texture.
    const bool textured = !(d.kind == MeshKind::Sphere && impostors);
    const int key = keyOf(id, textured ? d.texture : TextureId{});
    keys_[static_cast<std::size_t>(i)] = key;
    if (d.color.a >= kOpaqueAlpha) {
      if (static_cast<std::size_t>(key) >= counts_.size()) counts_.resize(static_cast<std::size_t>(key) + 1, 0);
      ++counts_[static_cast<std::size_t>(key)];
      opaqueOrder_.push_back({-z, i});
    } else {
      order_.push_back({z, i});
    }
  }
  // Near to far, so the early depth test spares hidden fragments.
  std::sort(opaqueOrder_.begin(), opaqueOrder_.end());
  // Most negative z (farthest) first.
  std::sort(order_.begin(), order_.end());
}

// Grouped by mesh and texture, one instanced call each (a counting sort):
// flat-colour meshes first, in mesh order, then each texture's.
void MeshBatcher::fillOpaque(const RenderFrame& frame) {
  // counts_ becomes each key's next free instance; batchOf_ its batch.
  int total = 0;
  batchOf_.assign(counts_.size(), -1);
  for (std::size_t key = 0; key < counts_.size(); ++key) {
    const int count = counts_[key];
    counts_[key] = total;
    if (count == 0) continue;
    batchOf_[key] = static_cast<int>(opaque_.size());
    const int slot = static_cast<int>(key) / MeshLibrary::kMeshCount;
    opaque_.push_back({static_cast<int>(key) % MeshLibrary::kMeshCount, total, count, false, false,
                       slot > 0 ? textures_[static_cast<std::size_t>(slot - 1)] : TextureId{}});
    total += count;
  }
  instances_.resize(static_cast<std::size_t>(total));
  for (const auto& [distance, i] : opaqueOrder_) {
    const MeshDraw& d = frame.meshes[static_cast<std::size_t>(i)];
    const auto key = static_cast<std::size_t>(keys_[static_cast<std::size_t>(i)]);
    Batch& b = opaque_[static_cast<std::size_t>(batchOf_[key])];
    b.shiny = b.shiny || d.shininess > 0.0f;
    b.marked = b.marked || d.mark != SurfaceMark::None;
    toInstance(d, instances_[static_cast<std::size_t>(counts_[key]++)]);
  }
}

// Back to front; consecutive runs of one mesh and texture share a call.
void MeshBatcher::fillTransparent(const RenderFrame& frame) {
  for (const auto& [z, i] : order_) {
    const int id = meshIds_[static_cast<std::size_t>(i)];
    const int key = keys_[static_cast<std::size_t>(i)];
    const int slot = key / MeshLibrary::kMeshCount;
    const TextureId texture = slot > 0 ? textures_[static_cast<std::size_t>(slot - 1)] : TextureId{};
    if (!transparent_.empty() && transparent_.back().mesh == id && transparent_.back().texture == texture)
      ++transparent_.back().count;
    else
      transparent_.push_back({id, static_cast<int>(instances_.size()), 1, true, false, texture});
    const MeshDraw& d = frame.meshes[static_cast<std::size_t>(i)];
    transparent_.back().marked = transparent_.back().marked || d.mark != SurfaceMark::None;
    toInstance(d, instances_.emplace_back());
  }
}

// Every opaque non-plane mesh of the layers, in view or not (it may cast
// into view); spheres as the proxy.
void MeshBatcher::fillCasters(const RenderFrame& frame, const CameraPass& pass) {
  for (int k = 0; k < kMeshKindCount; ++k) {
    const auto kind = static_cast<MeshKind>(k);
    if (kind == MeshKind::Plane) continue;
    const int first = static_cast<int>(instances_.size());
    for (const MeshDraw& d : frame.meshes)
      if (d.kind == kind && d.color.a >= kOpaqueAlpha && (d.layers & pass.layerMask))
        toInstance(d, instances_.emplace_back());
    const int count = static_cast<int>(instances_.size()) - first;
    const int id = kind == MeshKind::Sphere ? kSphereProxy : MeshLibrary::id(kind);
    if (count > 0) casters_.push_back({id, first, count});
  }
}

}  // namespace engine
