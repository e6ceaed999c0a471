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

// A texture splits a mesh's call: flat boxes stay one call as before, each
// texture's boxes get their own, and a ray-cast sphere ignores its texture.
TEST(MeshBatcher, TexturesGetTheirOwnCalls) {
  auto textured = [](MeshKind kind, float z, std::uint32_t texture, float alpha = 1.0f) {
    MeshDraw d = mesh(kind, z, alpha);
    d.texture = TextureId{texture};
    d.tiling[0] = 4.0f;
    d.tiling[1] = 0.5f;
    return d;
  };
  RenderFrame frame;
  frame.meshes = {mesh(MeshKind::Box, -10),          textured(MeshKind::Box, -12, 2), textured(MeshKind::Box, -14, 1),
                  textured(MeshKind::Box, -16, 2),   mesh(MeshKind::Box, -18),        textured(MeshKind::Sphere, -9, 1),
                  textured(MeshKind::Box, -20, 1, 0.5f), textured(MeshKind::Box, -21, 2, 0.5f),
                  textured(MeshKind::Box, -22, 2, 0.5f)};
  CameraPass pass;
  pass.proj = Mat4::perspective(60, 16.0f / 9.0f, 0.1f, 100);
  MeshBatcher b;
  b.build(frame, pass, 720, true, false);

  struct Want {
    MeshKind kind;
    std::uint32_t texture;
    int count;
  };
  const Want opaque[] = {{MeshKind::Sphere, 0, 1}, {MeshKind::Box, 0, 2}, {MeshKind::Box, 2, 2}, {MeshKind::Box, 1, 1}};
  ASSERT_EQ(b.opaque().size(), std::size(opaque));
  for (std::size_t i = 0; i < std::size(opaque); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(b.opaque()[i].mesh, MeshLibrary::id(opaque[i].kind));
    EXPECT_EQ(b.opaque()[i].texture.value, opaque[i].texture);
    EXPECT_EQ(b.opaque()[i].count, opaque[i].count);
  }
  const auto& twice = b.opaque()[2];
  const MeshInstance& near = b.instances()[static_cast<std::size_t>(twice.first)];
  EXPECT_EQ(zOf(near), -12.0f);  // near to far within the call too
  EXPECT_FLOAT_EQ(near.uvScale[0], 0.25f);
  EXPECT_FLOAT_EQ(near.uvScale[1], 2.0f);

  // Blended: far to near, a new call where the texture changes.
  ASSERT_EQ(b.transparent().size(), 2u);
  EXPECT_EQ(b.transparent()[0].texture.value, 2u);
  EXPECT_EQ(b.transparent()[0].count, 2);
  EXPECT_EQ(b.transparent()[1].texture.value, 1u);
}

// Cylinders, cones and capsules small on screen take their coarse mesh; a
// thin tall pole is judged by its width, not its height.
TEST(MeshBatcher, FarRoundPropsUseTheCoarseMesh) {
  struct Case {
    MeshKind kind;
    float z;
    Vec3 scale;
    bool coarse;
  };
  const Case cases[] = {{MeshKind::Cylinder, -5, {1, 1, 1}, false},   {MeshKind::Cylinder, -90, {1, 1, 1}, true},
                        {MeshKind::Cylinder, -40, {0.2f, 30, 0.2f}, true}, {MeshKind::Cone, -90, {1, 1, 1}, true},
                        {MeshKind::Capsule, -20, {4, 4, 4}, false},   {MeshKind::Capsule, -60, {1, 4, 1}, true},
                        {MeshKind::Box, -90, {1, 1, 1}, false}};
  CameraPass pass;
  pass.proj = Mat4::perspective(60, 16.0f / 9.0f, 0.1f, 200);
  for (const Case& c : cases) {
    RenderFrame frame;
    frame.meshes = {mesh(c.kind, c.z)};
    frame.meshes[0].model = Mat4::trs({0, 0, c.z}, Quat{}, c.scale);
    MeshBatcher b;
    b.build(frame, pass, 720, true, false);
    ASSERT_EQ(b.opaque().size(), 1u);
    const int want = c.coarse ? MeshLibrary::coarse(c.kind) : MeshLibrary::id(c.kind);
    EXPECT_EQ(b.opaque()[0].mesh, want) << "kind " << int(c.kind) << " at " << c.z;
  }
}
