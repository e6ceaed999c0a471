// ScenePasses: the 3D part of a frame, one camera pass at a time: a shadow
// map, instanced opaque meshes, the sky, sorted transparent meshes, contact
// shadows under balls and particles. Owns their programs, GL buffers and the
// mesh textures.
#pragma once

#include <GLES3/gl3.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/server/RenderFrame.h"
#include "engine/render/server/Renderer.h"
#include "engine/render/server/gl/BallQuads.h"
#include "engine/render/server/gl/GlShader.h"
#include "engine/render/server/gl/MeshBatcher.h"
#include "engine/render/server/gl/MeshLibrary.h"
#include "engine/render/server/gl/MeshTextures.h"
#include "engine/render/server/gl/ShadowMap.h"

namespace engine {

class ScenePasses {
 public:
  ScenePasses() = default;
  ~ScenePasses();
  ScenePasses(const ScenePasses&) = delete;
  ScenePasses& operator=(const ScenePasses&) = delete;

  // Needs a current context; false with `error` when a shader fails.
  bool init(const RendererOptions& options, std::string& error);
  // Draws `pass` into the default framebuffer of `screenW` x `screenH`.
  void draw(const RenderFrame& frame, const CameraPass& pass, int screenW, int screenH, RenderStats& stats);
  MeshTextures& textures() { return textures_; }

 private:
  // A lit mesh program and its uniforms.
  struct MeshProgram {
    GlShader shader;
    GLint viewProj, shadowMatrix, normalOffset, toLight, lightColor, ambient, sky, eye, fog, shadowMap,
        shadowTexel, texture, ballRim;
    bool build(const char* vertexMain, const char* fragmentMain, const char* defines, std::string& error);
  };
  bool buildPrograms(std::string& error);
  void createBuffers();
  void clearViewport(const CameraPass& pass, int screenW, int screenH);
  void setLighting(const CameraPass& pass, bool shadows);
  // The opaque batches, then the sky (`pass` permitting), then the blended ones.
  void drawMeshes(const CameraPass& pass, bool shadows, RenderStats& stats);
  void drawSky(const CameraPass& pass);
  void drawBlobShadows(const RenderFrame& frame, const CameraPass& pass, RenderStats& stats);
  struct GroundLight;
  bool pushBallBlob(const MeshDraw& d, float groundY, const GroundLight& light);
  bool pushPropBlob(const MeshDraw& d, float groundY, const GroundLight& light);
  void drawParticles(const RenderFrame& frame, const CameraPass& pass, RenderStats& stats);
  // Appends one quad's 8 floats to particleData_, once for each of its vertices.
  void pushQuad(const std::array<float, 8>& quad);
  // particleData_ into the quad buffer, its VAO bound.
  void uploadQuads();
  void drawQuads(int first, int count, RenderStats& stats);

  RendererOptions options_;
  MeshProgram meshPrograms_[2][2][2];  // [shadows][specular][textured]
  MeshProgram spherePrograms_[2][2];  // ray-cast spheres, [shadows][marks]
  GlShader particleProgram_, blobProgram_, skyProgram_;
  GLint skyInverseViewProj_ = -1, skyEye_ = -1, skyHorizon_ = -1, skyTop_ = -1;
  GLuint skyVao_ = 0;
  GLint blobViewProj_ = -1;
  GLint particleView_ = -1, particleProj_ = -1;

  GLuint instanceBuffer_ = 0;
  GLuint particleBuffer_ = 0;
  GLuint particleVao_ = 0;
  MeshLibrary meshes_;
  BallQuads balls_;
  MeshTextures textures_;
  ShadowMap shadow_;
  MeshBatcher batches_;

  // Per-frame scratch, kept to avoid allocating in a steady frame.
  std::vector<std::pair<float, int>> particleOrder_;
  std::vector<float> particleData_;
};

}  // namespace engine
