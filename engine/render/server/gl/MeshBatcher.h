// MeshBatcher: one camera pass's meshes culled to its view and grouped into
// instanced draws: opaque by mesh and texture near to far, transparent back
// to front, and the shadow casters. Plain CPU work; the caller uploads
// instances().
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "engine/render/server/RenderFrame.h"
#include "engine/render/server/gl/MeshLibrary.h"

namespace engine {

class MeshBatcher {
 public:
  // `count` instances of mesh `mesh` (a MeshLibrary id) from instance `first`.
  struct Batch {
    int mesh;
    int first;
    int count;
    bool shiny = true;  // some instance has a highlight (shininess > 0)
    bool marked = false;  // some instance has a surface mark
    TextureId texture{};  // every instance's (null: flat colour)
  };

  // Alpha at or above this draws opaque.
  static constexpr float kOpaqueAlpha = 0.999f;
  // The coarse sphere that casts the balls' shadows.
  static constexpr int kSphereProxy = MeshLibrary::sphereLod(3);

  // Half the diagonal of the unit cube under column-major model matrix `m`.
  static float boundingRadius(const float* m);

  // `viewportH`: the pass's height in pixels, for the spheres' level of
  // detail when `impostors` is off. Casters only when `withCasters`.
  void build(const RenderFrame& frame, const CameraPass& pass, int viewportH, bool impostors, bool withCasters);

  const std::vector<MeshInstance>& instances() const { return instances_; }
  const std::vector<Batch>& opaque() const { return opaque_; }
  const std::vector<Batch>& transparent() const { return transparent_; }
  const std::vector<Batch>& casters() const { return casters_; }
  // The opaque meshes in view, near to far: (distance, index in frame.meshes).
  const std::vector<std::pair<float, int>>& opaqueInView() const { return opaqueOrder_; }

 private:
  // Culls and picks each mesh's id; fills the orders and per-mesh counts.
  void sortVisible(const RenderFrame& frame, const CameraPass& pass, int viewportH, bool impostors);
  void fillOpaque(const RenderFrame& frame);
  // The batch key of a draw: its mesh id, and a slot per distinct texture
  // of the frame above kMeshCount.
  int keyOf(int meshId, TextureId texture);
  void fillTransparent(const RenderFrame& frame);
  void fillCasters(const RenderFrame& frame, const CameraPass& pass);

  // Kept between frames so that a steady frame does not allocate.
  std::vector<MeshInstance> instances_;
  std::vector<Batch> opaque_;
  std::vector<Batch> transparent_;
  std::vector<Batch> casters_;
  std::vector<int> meshIds_;
  std::vector<int> keys_;
  std::vector<int> counts_;  // opaque instances per key
  std::vector<int> batchOf_;  // the opaque batch of each key
  std::vector<TextureId> textures_;  // the frame's textures by slot (from 1)
  std::vector<std::pair<float, int>> order_;
  std::vector<std::pair<float, int>> opaqueOrder_;
};

}  // namespace engine
