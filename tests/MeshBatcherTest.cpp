// MeshBatcher: what a camera pass draws and in which calls: culled to the
// view and its layers, opaque meshes one call per mesh near to far,
// transparent ones back to front, shadow casters in view or not.
#include <gtest/gtest.h>

#include "engine/render/server/gl/MeshBatcher.h"

using namespace engine;

namespace {

MeshDraw mesh(MeshKind kind, float z, float alpha = 1.0f, std::uint32_t layers = 1) {
  MeshDraw d;
  d.kind = kind;
  d.model = Mat4::trs({0, 0, z}, Quat{}, {1, 1, 1});
  d.color = {0.5f, 0.5f, 0.5f, alpha};
  d.layers = layers;
  return d;
}

float zOf(const MeshInstance& i) { return i.model[14]; }

}  // namespace

TEST(MeshBatcher, GroupsCullsAndOrdersAPass) {
  RenderFrame frame;
  frame.meshes = {mesh(MeshKind::Sphere, -20), mesh(MeshKind::Box, -15),   mesh(MeshKind::Sphere, -10),
                  mesh(MeshKind::Sphere, 10),  // behind the camera
                  mesh(MeshKind::Box, -12, 0.5f), mesh(MeshKind::Box, -18, 0.5f),
                  mesh(MeshKind::Plane, -5),   mesh(MeshKind::Box, -8, 1.0f, 2)};  // another layer
  CameraPass pass;
  pass.proj = Mat4::perspective(60, 16.0f / 9.0f, 0.1f, 100);
  pass.layerMask = 1;
  MeshBatcher b;
  b.build(frame, pass, 720, true, true);

  const auto& in = b.instances();
  ASSERT_EQ(b.opaque().size(), 3u);  // sphere, box, plane: one call each
  const auto& spheres = b.opaque()[0];
  EXPECT_EQ(spheres.mesh, MeshLibrary::id(MeshKind::Sphere));
  ASSERT_EQ(spheres.count, 2);
  EXPECT_EQ(zOf(in[static_cast<std::size_t>(spheres.first)]), -10.0f);  // near first
  EXPECT_EQ(zOf(in[static_cast<std::size_t>(spheres.first + 1)]), -20.0f);
  EXPECT_EQ(b.opaque()[1].count, 1);
  EXPECT_EQ(b.opaqueInView().size(), 4u);

  ASSERT_EQ(b.transparent().size(), 1u);  // one run of boxes
  const auto& glass = b.transparent()[0];
  ASSERT_EQ(glass.count, 2);
  EXPECT_EQ(zOf(in[static_cast<std::size_t>(glass.first)]), -18.0f);  // far first

  // Casters: every opaque non-plane of the layer, the sphere behind the camera too.
  int sphereCasters = 0, boxCasters = 0;
  for (const auto& c : b.casters()) {
    EXPECT_NE(c.mesh, MeshLibrary::id(MeshKind::Plane));
    if (c.mesh == MeshBatcher::kSphereProxy) sphereCasters += c.count;
    if (c.mesh == MeshLibrary::id(MeshKind::Box)) boxCasters += c.count;
  }
  EXPECT_EQ(sphereCasters, 3);
  EXPECT_EQ(boxCasters, 1);

  // Without impostors, a far sphere gets a coarser level of detail than a near one.
  b.build(frame, pass, 720, false, false);
  EXPECT_TRUE(b.casters().empty());
  std::vector<int> sphereLods;
  for (const auto& batch : b.opaque())
    if (batch.mesh == MeshLibrary::id(MeshKind::Sphere) || batch.mesh >= kMeshKindCount) {
      EXPECT_EQ(batch.count, 1);
      sphereLods.push_back(batch.mesh);
    }
  EXPECT_EQ(sphereLods.size(), 2u);
}
