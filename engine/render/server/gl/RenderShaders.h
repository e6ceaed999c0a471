// RenderShaders: the GLSL ES 3.00 sources of the renderer's programs.
// Only the sources: compiling and linking them is GlShader's.
#pragma once

namespace engine::shaders {

// Every program that draws MeshLibrary's meshes: a vertex program is
// kMeshAttributes (#version, the vertex and instance attributes) followed by
// one of the *VertexMain parts.
extern const char* const kMeshAttributes;
// Lit meshes, instanced: Blinn-Phong + hemispheric ambient + shadow map + fog,
// with TEXTURED 1 a tiled texture over the colour.
// A fragment program is kLitFragment (with #version, uniforms and shade())
// followed by one of the *FragmentMain parts.
extern const char* const kLitFragment;
extern const char* const kMeshVertexMain;
extern const char* const kMeshFragmentMain;
// Spheres ray-cast in their instanced unit box (see the source).
extern const char* const kSphereVertexMain;
extern const char* const kSphereFragmentMain;
// The sky gradient behind the meshes.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Depth-only pass into the directional light's shadow map.
extern const char* const kShadowVertexMain;
extern const char* const kShadowFragment;
// Camera-facing soft particles, instanced.
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
// Soft dark discs on the ground under balls (contact shadows), instanced.
extern const char* const kBlobVertex;
extern const char* const kBlobFragment;
// Screen-space UI: rounded rects by signed distance, sprites, text.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace engine::shaders
