// ScenePasses: per camera pass the shadow map first, then the lit meshes
// (opaque, the sky where they left it, then blended without depth writes),
// the ground blobs under balls and props when there is no shadow map, and the
// particles last. Sections: set-up, one pass, quads.
#include "engine/render/server/gl/ScenePasses.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/server/gl/RenderShaders.h"

namespace engine {

namespace {

// Squares each channel as a cheap gamma decode, so 0.5 becomes 0.25, and drops alpha. Only the
// lighting uniforms go through it; the clear colour and the sky gradient take their colours as
// given.
Vec3 linear(const Color& c) { return {c.r * c.r, c.g * c.g, c.b * c.b}; }

void uniformVec3(GLint loc, const Vec3& v) { glUniform3f(loc, v.x, v.y, v.z); }

// Both quad streams (particles, ball shadows) are two vec4s a vertex, the
// quad's own, on each of its shaders::kQuadVertices. Not instanced:
// SwiftShader runs each instance as a draw of its own, and 200 ball shadows
// cost the browser a fifth of its frame rate.
constexpr GLsizei kQuadStride = 8 * sizeof(float);

// Records the layout in whichever VAO is bound, reading from whichever buffer is bound to
// GL_ARRAY_BUFFER, so both must be bound first. The second vec4 starts 16 bytes into the 32-byte
// vertex.
void quadPointers() {
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, kQuadStride, nullptr);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, kQuadStride, reinterpret_cast<const void*>(4 * sizeof(float)));
}

}  // namespace

// ---------------------------------------------------------------- set-up

bool ScenePasses::MeshProgram::build(const char* vertexMain, const char* fragmentMain, const char* defines,
                                     std::string& error) {
  const std::string vertex = std::string(shaders::kMeshAttributes) + vertexMain;
  const std::string fragment = std::string(shaders::kLitFragment) + fragmentMain;
  if (!shader.build(vertex.c_str(), fragment.c_str(), error, defines)) return false;
  const GlShader& m = shader;
  viewProj = m.uniform("uViewProj");
  shadowMatrix = m.uniform("uShadowMatrix");
  normalOffset = m.uniform("uNormalOffset");
  toLight = m.uniform("uToLight");
  lightColor = m.uniform("uLightColor");
  ambient = m.uniform("uAmbient");
  sky = m.uniform("uSky");
  eye = m.uniform("uEye");
  fog = m.uniform("uFog");
  shadowMap = m.uniform("uShadowMap");
  shadowTexel = m.uniform("uShadowTexel");
  texture = m.uniform("uTexture");
  ballRim = m.uniform("uBallRim");
  // glUniform1i writes to the current program, so use() has to come before the sampler units are
  // set. The units stay with the program and need no setting per frame.
  m.use();
  // Unit 1 is the one ShadowMap::bind() fills; unit 0 is left to the mesh texture.
  glUniform1i(shadowMap, 1);
  if (texture >= 0) glUniform1i(texture, 0);
  return true;
}

// Needs the GL context still current. Names are 0 until createBuffers() runs, and GL ignores
// deletes of 0, so a failed init() is no special case here.
ScenePasses::~ScenePasses() {
  GLuint buffers[] = {instanceBuffer_, particleBuffer_};
  glDeleteBuffers(2, buffers);
  glDeleteVertexArrays(1, &particleVao_);
  glDeleteVertexArrays(1, &skyVao_);
}

bool ScenePasses::init(const RendererOptions& options, std::string& error) {
  options_ = options;
  // Buffers are made only once every program has built, so a failure here leaves none of them
  // behind.
  if (!buildPrograms(error) || !shadow_.init(options.shadowMapSize, error)) return false;
  createBuffers();
  return true;
}

// Builds each lit variant up front: 2x2x2 mesh programs and 2x2 sphere programs, 12 in all. The
// loop counters are the array indices that setLighting() and drawMeshes() use later, so the
// defines and the index order must change together.
bool ScenePasses::buildPrograms(std::string& error) {
  for (int sh = 0; sh < 2; ++sh) {
    const std::string shadowDefine = sh ? "#define SHADOWS 1\n" : "#define SHADOWS 0\n";
    for (int spec = 0; spec < 2; ++spec)
      for (int tex = 0; tex < 2; ++tex) {
        const std::string defines = shadowDefine + (spec ? "#define SPECULAR 1\n" : "#define SPECULAR 0\n") +
                                    "#define RIM 0\n" + (tex ? "#define TEXTURED 1\n" : "#define TEXTURED 0\n");
        if (!meshPrograms_[sh][spec][tex].build(shaders::kMeshVertexMain, shaders::kMeshFragmentMain, defines.c_str(),
                                                error))
          return false;
      }
    for (int marks = 0; marks < 2; ++marks) {
      // Spheres have no separate matt variant: SPECULAR is fixed at 1, and drawMeshes() picks
      // among them by marks alone.
      const std::string defines =
          shadowDefine + "#define SPECULAR 1\n#define RIM 1\n" + (marks ? "#define MARKS 1\n" : "#define MARKS 0\n");
      // MeshProgram::build() puts kMeshAttributes, and with it the #version line, in front of
      // this. The particle and blob programs have no such prefix and start from kQuadVersion
      // instead.
      const std::string vertexMain = std::string(shaders::kQuadCorner) + shaders::kSphereVertexMain;
      if (!spherePrograms_[sh][marks].build(vertexMain.c_str(), shaders::kSphereFragmentMain, defines.c_str(), error))
        return false;
    }
  }
  const std::string quad = std::string(shaders::kQuadVersion) + shaders::kQuadCorner;
  if (!particleProgram_.build((quad + shaders::kParticleVertexMain).c_str(), shaders::kParticleFragment, error) ||
      !blobProgram_.build((quad + shaders::kBlobVertexMain).c_str(), shaders::kBlobFragment, error))
    return false;
  if (!skyProgram_.build(shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
  skyInverseViewProj_ = skyProgram_.uniform("uInverseViewProj");
  skyEye_ = skyProgram_.uniform("uEye");
  skyHorizon_ = skyProgram_.uniform("uHorizon");
  skyTop_ = skyProgram_.uniform("uTop");
  blobViewProj_ = blobProgram_.uniform("uViewProj");
  particleView_ = particleProgram_.uniform("uView");
  particleProj_ = particleProgram_.uniform("uProj");
  return true;
}

void ScenePasses::createBuffers() {
  glGenBuffers(1, &instanceBuffer_);
  glGenBuffers(1, &particleBuffer_);
  // draw() refills this same buffer name for each pass, so attribute pointers that refer to it
  // stay valid.
  meshes_.init(instanceBuffer_);
  balls_.init();
  glGenVertexArrays(1, &particleVao_);
  glBindVertexArray(particleVao_);
  // The VAO must already be bound here: quadPointers() stores this buffer in it, which lets
  // uploadQuads() later replace the contents without setting the pointers again.
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  for (GLuint a : {0u, 1u}) glEnableVertexAttribArray(a);
  quadPointers();
  glGenVertexArrays(1, &skyVao_);  // no attributes: the sky's corners come from gl_VertexID
  glBindVertexArray(0);
}

// ---------------------------------------------------------------- one pass

void ScenePasses::draw(const RenderFrame& frame, const CameraPass& pass, int screenW, int screenH,
                       RenderStats& stats) {
  // An empty viewport means the whole screen, the same rule as in clearViewport(); the two must
  // agree.
  const int viewportH = pass.viewport.w > 0 && pass.viewport.h > 0 ? pass.viewport.h : screenH;
  batches_.build(frame, pass, viewportH, options_.sphereImpostors, pass.shadows && shadow_.available());
  const auto& instances = batches_.instances();
  // Uploaded before shadow_.render(), because the depth pass and the lit pass both draw ranges of
  // this one buffer.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)),
               instances.empty() ? nullptr : instances.data(), GL_STREAM_DRAW);
  // May be false even when the pass asks for shadows, for instance with no casters. Everything
  // below follows this result and not pass.shadows. It also changes the viewport, so
  // clearViewport() has to come after it.
  const bool shadows = shadow_.render(pass, batches_, meshes_, stats);

  clearViewport(pass, screenW, screenH);
  setLighting(pass, shadows);
  // Without a rendered map this binds a 1x1 depth texture, so unit 1 still holds a valid one.
  shadow_.bind(shadows);
  drawMeshes(pass, shadows, stats);
  // Blobs also step in when a shadow map was asked for but not rendered.
  if ((pass.ballShadows || pass.propShadows) && !shadows) drawBlobShadows(frame, pass, stats);
  drawParticles(frame, pass, stats);
  // The shadow texture must not stay bound while the next pass renders into it.
  ShadowMap::unbind();
}

void ScenePasses::clearViewport(const CameraPass& pass, int screenW, int screenH) {
  PixelRect vp = pass.viewport;
  if (vp.w <= 0 || vp.h <= 0) vp = {0, 0, screenW, screenH};
  glViewport(vp.x, vp.y, vp.w, vp.h);
  // glClear ignores the viewport but obeys the scissor, so without this a split-screen pass would
  // wipe its neighbours.
  glScissor(vp.x, vp.y, vp.w, vp.h);
  glEnable(GL_SCISSOR_TEST);
  // The depth mask gates glClear too: left at GL_FALSE, the old depth would survive.
  glDepthMask(GL_TRUE);
  if (pass.clearColor) {
    glClearColor(pass.sky.r, pass.sky.g, pass.sky.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    // Keeps the colours already there, so this pass draws on top of them with fresh depth.
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glDisable(GL_SCISSOR_TEST);
}

// Uniforms belong to a program, so the pass's values go to all six programs of the chosen shadow
// state. drawMeshes() can then switch between them without setting anything; a new variant must be
// added to this list as well.
void ScenePasses::setLighting(const CameraPass& pass, bool shadows) {
  const Mat4 viewProj = pass.proj * pass.view;
  const Mat4 camera = pass.view.inverse();
  const Mat4 shadowMatrix = shadows ? shadow_.matrix() : Mat4{};
  const float texel = shadows ? shadow_.texelWorld() : 0.0f;
  // Shadow size 0 turns the map off; the floor of 1 keeps 1 / res finite.
  const float res = float(std::max(1, shadow_.size()));
  const int sh = shadows ? 1 : 0;
  for (MeshProgram* mp : {&meshPrograms_[sh][0][0], &meshPrograms_[sh][1][0], &meshPrograms_[sh][0][1],
                          &meshPrograms_[sh][1][1], &spherePrograms_[sh][0], &spherePrograms_[sh][1]}) {
    mp->shader.use();
    glUniformMatrix4fv(mp->viewProj, 1, GL_FALSE, viewProj.m.data());
    glUniformMatrix4fv(mp->shadowMatrix, 1, GL_FALSE, shadowMatrix.m.data());
    // One and a half shadow texels in world units: a 16-unit window over 1024 texels gives 0.0156
    // a texel and an offset of 0.0234.
    glUniform1f(mp->normalOffset, texel * 1.5f);
    // lightDir is the way the light travels; the shader takes the opposite, from surface to light.
    uniformVec3(mp->toLight, -pass.lightDir.normalized());
    uniformVec3(mp->lightColor, linear(pass.lightColor));
    uniformVec3(mp->ambient, linear(pass.ambient));
    uniformVec3(mp->sky, linear(pass.sky));
    // The inverse view's translation column is the camera position in the world.
    uniformVec3(mp->eye, {camera.m[12], camera.m[13], camera.m[14]});
    // Start and reciprocal range: 20 to 60 gives (20, 0.025). An end at or before the start gives
    // a scale of 0 instead of a division by zero or a negative one.
    glUniform2f(mp->fog, pass.fogStart, pass.fogEnd > pass.fogStart ? 1.0f / (pass.fogEnd - pass.fogStart) : 0.0f);
    glUniform2f(mp->shadowTexel, 1.0f / res, 1.0f / res);
    if (mp->ballRim >= 0) glUniform4f(mp->ballRim, pass.ballRim.r, pass.ballRim.g, pass.ballRim.b, pass.ballRim.a);
  }
}

void ScenePasses::drawMeshes(const CameraPass& pass, bool shadows, RenderStats& stats) {
  const int sh = shadows ? 1 : 0;
  // Null at first, so the first batch always selects its program, whatever setLighting() left
  // current.
  const GlShader* current = nullptr;
  auto draw = [&](const MeshBatcher::Batch& b) {
    const bool impostor = options_.sphereImpostors && b.mesh == MeshLibrary::id(MeshKind::Sphere);
    const bool textured = !impostor && !b.texture.isNull();
    const GlShader* want = impostor ? &spherePrograms_[sh][b.marked ? 1 : 0].shader
                                    : &meshPrograms_[sh][b.shiny ? 1 : 0][textured ? 1 : 0].shader;
    if (want != current) {
      want->use();
      current = want;
    }
    if (textured) textures_.bind(b.texture);
    if (impostor)
      balls_.draw(batches_.instances(), b.first, b.count);
    else
      meshes_.drawInstanced(b.mesh, b.first, b.count);
    ++stats.drawCalls;
    stats.meshInstances += b.count;
    // A ray-cast ball counts as its quad's two triangles, so 100 balls add 200.
    stats.triangles += b.count * (impostor ? shaders::kQuadVertices / 3 : meshes_.triangles(b.mesh));
  };
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glDisable(GL_BLEND);
  // Ray-cast balls give their edge's coverage as alpha (ignored without multisampling).
  glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE);
  for (const auto& b : batches_.opaque()) draw(b);
  // Off before the blended batches, whose alpha would otherwise thin their sample coverage as well
  // as blend.
  glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
  // A pass that keeps the earlier colours gets no sky, which would paint over them. A skyTop alpha
  // of 0 leaves the flat clear colour.
  if (pass.clearColor && pass.skyTop.a > 0.0f) {
    drawSky(pass);
    ++stats.drawCalls;
    // drawSky() switched programs; a stale value here would let the first blended batch skip use()
    // and draw with the sky's.
    current = nullptr;
  }
  if (batches_.transparent().empty()) return;
  glEnable(GL_BLEND);
  // Alpha has its own factors so that it accumulates coverage: 0.5 over an opaque 1 stays 1, where
  // GL_SRC_ALPHA would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Depth is still tested, so opaque meshes hide these, but blended surfaces do not cut each other
  // out.
  glDepthMask(GL_FALSE);
  for (const auto& b : batches_.transparent()) draw(b);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void ScenePasses::drawSky(const CameraPass& pass) {
  const Mat4 camera = pass.view.inverse();
  skyProgram_.use();
  glUniformMatrix4fv(skyInverseViewProj_, 1, GL_FALSE, (pass.proj * pass.view).inverse().m.data());
  uniformVec3(skyEye_, {camera.m[12], camera.m[13], camera.m[14]});
  uniformVec3(skyHorizon_, {pass.sky.r, pass.sky.g, pass.sky.b});
  uniformVec3(skyTop_, {pass.skyTop.r, pass.skyTop.g, pass.skyTop.b});
  // The triangle is drawn whatever its winding.
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

// ---------------------------------------------------------------- quads

// The light's way across the ground: blobs lean away from it, tall things' further.
struct ScenePasses::GroundLight {
  // Tangent of the light's angle from the vertical, 1 at 45 degrees, capped at 1.5 by
  // drawBlobShadows().
  float lean;  // ground shift per metre of height
  Vec3 flat;   // unit, on the ground
};

namespace {
constexpr float kPropMaxHalf = 3.2f;   // wider props are walls, floors, buildings
constexpr float kPropMinHalfHeight = 0.1f;  // flatter ones lie on the ground already
constexpr float kPropMaxLift = 0.6f;        // standing higher: a part held up (a crown, a sign)
constexpr float kKerb = 0.25f;              // a held-up part's blob clears a kerb under it
}  // namespace

// Returns true exactly when it has pushed one quad; the caller's count, and so the draw range,
// depends on that. pushPropBlob() keeps the same rule.
bool ScenePasses::pushBallBlob(const MeshDraw& d, float groundY, const GroundLight& light) {
  const float* m = d.model.m.data();
  // Half extents of the ellipsoid along world x, y, z: rows of the 3x3.
  const float ry = 0.5f * std::sqrt(m[1] * m[1] + m[5] * m[5] + m[9] * m[9]);
  const float rx = 0.5f * std::sqrt(m[0] * m[0] + m[4] * m[4] + m[8] * m[8]);
  const float rz = 0.5f * std::sqrt(m[2] * m[2] + m[6] * m[6] + m[10] * m[10]);
  const float r = std::max(rx, rz);
  const float height = m[13] - ry - groundY;  // gap under the ball
  // The test is on the centre: a ball sunk by less than half still gets its blob.
  if (height < -ry || r <= 0.0f) return false;  // below the ground
  // Full on the ground, gone at three radii up: radius 0.5 with a gap of 0.75 gives 0.5.
  const float fade = std::clamp(1.0f - std::max(height, 0.0f) / (3.0f * r), 0.0f, 1.0f);
  if (fade <= 0.0f) return false;
  // Centred where the centre's shadow falls, stretched along the light.
  const float shift = (ry + std::max(height, 0.0f)) * light.lean * 0.8f;
  // With radius 0.5, lean 1 and no gap, the blob reaches 0.75 along the light and its centre moves
  // by 0.4.
  const float along = r * (1.0f + light.lean * 0.5f) + std::max(height, 0.0f) * 0.3f;
  const Vec3& f = light.flat;
  pushQuad({m[12] + f.x * shift, groundY, m[14] + f.z * shift, r * 0.95f, f.x * along, 0.0f, f.z * along,
            0.5f * fade * d.color.a});
  return true;
}

bool ScenePasses::pushPropBlob(const MeshDraw& d, float groundY, const GroundLight& light) {
  const float* m = d.model.m.data();
  // Half extents of the unit mesh's world box: rows of |3x3| summed.
  const float hx = 0.5f * (std::abs(m[0]) + std::abs(m[4]) + std::abs(m[8]));
  // Absolute values make the box hold under rotation: a unit cube turned 45 degrees about y has hx
  // 0.707 and hy 0.5.
  const float hy = 0.5f * (std::abs(m[1]) + std::abs(m[5]) + std::abs(m[9]));
  const float hz = 0.5f * (std::abs(m[2]) + std::abs(m[6]) + std::abs(m[10]));
  const float r = std::max(hx, hz);
  if (r > kPropMaxHalf || r <= 0.0f || hy < kPropMinHalfHeight) return false;
  const float gap = m[13] - hy - groundY;
  if (gap < -hy) return false;  // sunk in the ground
  // A part held up (a crown) darkens the ground under it the less the
  // higher it is; one standing on a raised base (a kerb, a plinth) gets its
  // blob at its foot, where one on groundY would be buried.
  const bool held = gap > kPropMaxLift;
  // With r 2 and a gap of 1.5 the fade is 1 - 1.5 / 3 = 0.5. Parts that are not held up keep full
  // strength.
  const float fade = held ? std::clamp(1.0f - gap / (1.5f * r), 0.0f, 1.0f) : 1.0f;
  if (fade <= 0.0f) return false;
  // A gap of 0.15 puts the blob at groundY + 0.16, just above the base; a gap of 0 or less puts it
  // on groundY, and a held part at groundY + 0.25.
  const float foot = groundY + (held ? kKerb : std::max(gap, 0.0f) + (gap > 0.0f ? 0.01f : 0.0f));
  // A tall prop's shadow reaches further along the light than a squat one's.
  const float shift = (hy + std::max(gap, 0.0f)) * light.lean * 0.5f;
  const float along = r * 1.15f + hy * light.lean * 0.35f;
  const Vec3& f = light.flat;
  pushQuad({m[12] + f.x * shift, foot, m[14] + f.z * shift, r * 1.1f, f.x * along, 0.0f, f.z * along,
            0.4f * fade * d.color.a});
  return true;
}

void ScenePasses::drawBlobShadows(const RenderFrame& frame, const CameraPass& pass, RenderStats& stats) {
  Vec3 l = pass.lightDir.normalized();
  // Also keeps the division by -l.y below away from zero.
  if (l.y > -0.05f) return;  // light from below or grazing: no ground shadow
  // A direction of (0.6, -0.8, 0) leans 0.6 / 0.8 = 0.75.
  GroundLight light{std::min(1.5f, std::sqrt(l.x * l.x + l.z * l.z) / -l.y), Vec3{l.x, 0, l.z}.normalized()};
  // Light from straight overhead has no ground direction. The lean is then about 0, so any unit
  // axis serves, but the quad needs one to have a length.
  if (light.flat.length() < 0.5f) light.flat = {1, 0, 0};
  // The same scratch and GL buffer serve drawParticles(), so the blobs must be uploaded and drawn
  // before it refills them.
  particleData_.clear();
  int count = 0;
  for (const auto& [distance, index] : batches_.opaqueInView()) {
    const MeshDraw& d = frame.meshes[static_cast<std::size_t>(index)];
    if (d.kind == MeshKind::Sphere) {
      // The && skips the push when the pass has these shadows off, and the bool adds 0 or 1, so
      // count equals the quads in particleData_.
      count += pass.ballShadows && pushBallBlob(d, pass.groundY, light);
    } else if (d.kind != MeshKind::Plane) {
      count += pass.propShadows && pushPropBlob(d, pass.groundY, light);
    }
  }
  if (count == 0) return;
  uploadQuads();
  const Mat4 viewProj = pass.proj * pass.view;
  blobProgram_.use();
  glUniformMatrix4fv(blobViewProj_, 1, GL_FALSE, viewProj.m.data());
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-2.0f, -4.0f);  // on the ground plane, in front of it
  glEnable(GL_BLEND);
  // Multiplies the ground by 1 - alpha, so 0.4 leaves 60 percent, and keeps the target's alpha.
  // Multiplying gives the same result in any order, so blobs need no sorting.
  glBlendFuncSeparate(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  drawQuads(0, count, stats);
  glDisable(GL_BLEND);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glBindVertexArray(0);
}

void ScenePasses::drawParticles(const RenderFrame& frame, const CameraPass& pass, RenderStats& stats) {
  if (frame.particles.empty()) return;
  // Alpha-blended ones back to front first, then the additive ones.
  particleOrder_.clear();
  int additive = 0;
  for (int i = 0; i < static_cast<int>(frame.particles.size()); ++i) {
    const ParticleDraw& p = frame.particles[static_cast<std::size_t>(i)];
    if (!(p.layers & pass.layerMask) || p.size <= 0.0f || p.color.a <= 0.0f) continue;
    if (p.additive) {
      ++additive;
      // A key beyond any view depth sorts the additive ones to the end; the stable sort keeps
      // their order among themselves.
      particleOrder_.push_back({1e30f, i});
    } else {
      // Ascending view z puts -20 before -5, the farther one first.
      particleOrder_.push_back({pass.view.transformPoint(p.pos).z, i});
    }
  }
  if (particleOrder_.empty()) return;
  std::stable_sort(particleOrder_.begin(), particleOrder_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  particleData_.clear();
  for (const auto& [z, i] : particleOrder_) {
    const ParticleDraw& p = frame.particles[static_cast<std::size_t>(i)];
    pushQuad({p.pos.x, p.pos.y, p.pos.z, p.size, p.color.r, p.color.g, p.color.b, p.color.a});
  }
  // Also the index of the first additive quad: 10 particles with 3 additive give 7 blended, and
  // the second draw starts at quad 7.
  const int blended = static_cast<int>(particleOrder_.size()) - additive;
  uploadQuads();
  particleProgram_.use();
  glUniformMatrix4fv(particleView_, 1, GL_FALSE, pass.view.m.data());
  glUniformMatrix4fv(particleProj_, 1, GL_FALSE, pass.proj.m.data());
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  if (blended > 0) {
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    drawQuads(0, blended, stats);
  }
  if (additive > 0) {
    // Adds colour scaled by alpha and leaves the target's alpha alone. Sums do not depend on
    // order, which is why these are not depth-sorted.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    drawQuads(blended, additive, stats);
  }
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glBindVertexArray(0);
}

void ScenePasses::uploadQuads() {
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  // Fresh storage on each upload, so the blob draw already issued keeps its data when the
  // particles follow.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData_.size() * sizeof(float)), particleData_.data(),
               GL_STREAM_DRAW);
  glBindVertexArray(particleVao_);
}

void ScenePasses::pushQuad(const std::array<float, 8>& quad) {
  // One quad is 6 copies of its 8 floats, 192 bytes; the vertices differ only in the corner the
  // shader picks.
  for (int v = 0; v < shaders::kQuadVertices; ++v) particleData_.insert(particleData_.end(), quad.begin(), quad.end());
}

// Counts in quads, not vertices: first 7, count 3 draws 18 vertices from vertex 42. The caller has
// set the program and blending, and uploadQuads() has bound the VAO.
void ScenePasses::drawQuads(int first, int count, RenderStats& stats) {
  glDrawArrays(GL_TRIANGLES, first * shaders::kQuadVertices, count * shaders::kQuadVertices);
  ++stats.drawCalls;
}

}  // namespace engine
