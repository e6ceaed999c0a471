// ShadowMap: light-space fitting, the depth pass with a polygon offset, and
// the bias matrix into texture space.
#include "engine/render/server/gl/ShadowMap.h"

#include <algorithm>
#include <cmath>

#include "engine/render/server/gl/RenderShaders.h"

namespace engine {

namespace {

// World -> light space for a light travelling along unit `f`, no translation
// (so snapping the shadow window to texels stays stable while things move).
Mat4 lightView(const Vec3& f) {
  Vec3 up = std::fabs(f.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
  Vec3 s = f.cross(up).normalized();
  Vec3 u = s.cross(f);
  Mat4 m;
  m.m = {s.x, u.x, -f.x, 0, s.y, u.y, -f.y, 0, s.z, u.z, -f.z, 0, 0, 0, 0, 1};
  return m;
}

GLuint makeDepthTexture(int size) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  return t;
}

// The light-space box around the casters; receivers widen its depth only
// (the ground behind the casters).
struct LightBounds {
  float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f, minD = 1e30f, maxD = -1e30f;

  void extend(const Mat4& lv, const float* m, bool caster) {
    const float r = MeshBatcher::boundingRadius(m);
    const Vec3 c = lv.transformPoint({m[12], m[13], m[14]});
    minD = std::min(minD, -c.z - r);
    maxD = std::max(maxD, -c.z + r);
    if (!caster) return;
    minX = std::min(minX, c.x - r);
    maxX = std::max(maxX, c.x + r);
    minY = std::min(minY, c.y - r);
    maxY = std::max(maxY, c.y + r);
  }
};

}  // namespace

ShadowMap::~ShadowMap() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  GLuint textures[] = {texture_, standIn_};
  glDeleteTextures(2, textures);
}

bool ShadowMap::init(int size, std::string& error) {
  const std::string vertex = std::string(shaders::kMeshAttributes) + shaders::kShadowVertexMain;
  if (!program_.build(vertex.c_str(), shaders::kShadowFragment, error)) return false;
  lightViewProj_ = program_.uniform("uLightViewProj");
  size_ = size;
  standIn_ = makeDepthTexture(1);
  if (size > 0) {
    texture_ = makeDepthTexture(size);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      glDeleteFramebuffers(1, &fbo_);
      fbo_ = 0;  // no shadows, quietly
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  return true;
}

bool ShadowMap::render(const CameraPass& pass, const MeshBatcher& batches, MeshLibrary& meshes, RenderStats& stats) {
  const auto& casters = batches.casters();
  if (!pass.shadows || !fbo_ || casters.empty()) return false;
  Vec3 f = pass.lightDir.normalized();
  if (f.length() < 0.5f) return false;
  const Mat4 lv = lightView(f);
  const auto& instances = batches.instances();
  LightBounds b;
  for (const auto& batch : casters)
    for (int i = batch.first; i < batch.first + batch.count; ++i)
      b.extend(lv, instances[static_cast<std::size_t>(i)].model, true);
  for (const auto& batch : batches.opaque())
    for (int i = batch.first; i < batch.first + batch.count; ++i)
      b.extend(lv, instances[static_cast<std::size_t>(i)].model, false);
  // A square window, its size in steps of 2 and its centre on whole texels,
  // so moving casters do not make the shadow edges crawl.
  float size = std::max(b.maxX - b.minX, b.maxY - b.minY) + 1.0f;
  size = std::max(4.0f, std::ceil(size / 2.0f) * 2.0f);
  const float texel = size / float(size_);
  const float cx = std::floor((b.minX + b.maxX) * 0.5f / texel) * texel;
  const float cy = std::floor((b.minY + b.maxY) * 0.5f / texel) * texel;
  const Mat4 proj =
      Mat4::ortho(cx - size / 2, cx + size / 2, cy - size / 2, cy + size / 2, b.minD - 1.0f, b.maxD + 1.0f);
  const Mat4 lvp = proj * lv;

  // Back to whichever target the frame draws into (the window's or a scaled one).
  GLint frameTarget = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &frameTarget);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, size_, size_);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT);  // store back faces: no acne on lit surfaces
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  program_.use();
  glUniformMatrix4fv(lightViewProj_, 1, GL_FALSE, lvp.m.data());
  for (const auto& batch : casters) {
    meshes.drawInstanced(batch.mesh, batch.first, batch.count);
    ++stats.drawCalls;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glCullFace(GL_BACK);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(frameTarget));

  Mat4 bias;
  bias.m = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1};
  matrix_ = bias * lvp;
  texelWorld_ = texel;
  return true;
}

void ShadowMap::bind(bool rendered) const {
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, rendered ? texture_ : standIn_);
  glActiveTexture(GL_TEXTURE0);
}

void ShadowMap::unbind() {
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
}

}  // namespace engine
