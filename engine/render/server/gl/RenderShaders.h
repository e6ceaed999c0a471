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
// Quads drawn as plain triangles, kQuadVertices a quad (not instanced: see
// BallQuads): kQuadCorner defines quadCorner(), the corner of this vertex.
inline constexpr int kQuadVertices = 6;
extern const char* const kQuadCorner;
// The #version line that starts a quad program's vertex source, before
// kQuadCorner and its *VertexMain part.
extern const char* const kQuadVersion;
// Spheres ray-cast in a square turned to the eye, one quad each; the vertex
// program puts kQuadCorner between kMeshAttributes and this (see the source).
extern const char* const kSphereVertexMain;
extern const char* const kSphereFragmentMain;
// The sky gradient behind the meshes.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Depth-only pass into the directional light's shadow map.
extern const char* const kShadowVertexMain;
extern const char* const kShadowFragment;
// Camera-facing soft particles, one quad each.
extern const char* const kParticleVertexMain;
extern const char* const kParticleFragment;
// Soft dark discs on the ground under balls (contact shadows), one quad each.
extern const char* const kBlobVertexMain;
extern const char* const kBlobFragment;
// Screen-space UI: rounded rects by signed distance, sprites, text.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace engine::shaders
