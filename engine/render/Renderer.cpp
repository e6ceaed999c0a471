// Renderer: per camera pass a shadow map, instanced opaque meshes, sorted
// transparent meshes and particles; then the UI in pixel space.
#include "engine/render/Renderer.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/render/gl/GlShader.h"
#include "engine/render/ImageFile.h"
#include "engine/render/gl/MeshLibrary.h"
#include "engine/render/gl/RenderShaders.h"
#include "engine/render/gl/TextCache.h"

namespace engine {

namespace {

// Draws a RenderFrame through OpenGL ES 3.0 and owns the GL objects this takes. create() compiles
// the programs and sets up the buffers; render() then runs drawPass() for each camera and plays
// the UI list over the result. Within a pass, buildInstances() culls and sorts the meshes into one
// instance buffer, and its lists feed the shadow map, the mesh draws and the ball shadows, so it
// has to run first. The scratch vectors and the GL state are shared between these steps, which
// makes their order matter. The GL context must be current throughout.
Vec3 linear(const Color& c) { return {c.r * c.r, c.g * c.g, c.b * c.b}; }

// World -> light space for a light travelling along unit `f`, no translation
// (so snapping the shadow window to texels stays stable while things move).
Mat4 lightView(const Vec3& f) {
  // A light that is nearly vertical is almost parallel to the y axis, and the cross product below
  // would shrink towards zero, so z serves as the up vector then.
  Vec3 up = std::fabs(f.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
  Vec3 s = f.cross(up).normalized();
  Vec3 u = s.cross(f);
  Mat4 m;
  // Stored column by column: the rows are s, u and -f, so the light looks down -z in its own space
  // and depth along the light is -z.
  m.m = {s.x, u.x, -f.x, 0, s.y, u.y, -f.y, 0, s.z, u.z, -f.z, 0, 0, 0, 0, 1};
  return m;
}

// Half the diagonal of the unit cube under the model matrix.
float boundingRadius(const float* m) {
  // Squared lengths of the three model axes. An unscaled unit cube gives 0.5 * sqrt(3), about
  // 0.866; a scale of 2 on each axis gives 1.732.
  float c0 = m[0] * m[0] + m[1] * m[1] + m[2] * m[2];
  float c1 = m[4] * m[4] + m[5] * m[5] + m[6] * m[6];
  float c2 = m[8] * m[8] + m[9] * m[9] + m[10] * m[10];
  return 0.5f * std::sqrt(c0 + c1 + c2);
}

void uniformColor(GLint loc, const Color& c) { glUniform4f(loc, c.r, c.g, c.b, c.a); }
void uniformVec3(GLint loc, const Vec3& v) { glUniform3f(loc, v.x, v.y, v.z); }

// Alpha from here up counts as opaque. Drawing and shadow casting both test against it, so a mesh
// that is blended casts no shadow into the map.
constexpr float kOpaqueAlpha = 0.999f;
// The coarse sphere the ray-cast balls are drawn in, and that casts their shadows.
const int kSphereProxy = MeshLibrary::sphereLod(3);

}  // namespace

// A lit program with its uniform locations looked up once, so that drawPass() can set them without
// asking by name each frame.
struct MeshProgram {
  GlShader shader;
  GLint viewProj, shadowMatrix, normalOffset, toLight, lightColor, ambient, sky, eye, fog,
      shadowMap, shadowTexel, proxyScale;
  bool build(const char* vertex, const char* fragmentMain, const char* defines, std::string& err) {
    // The shared lighting code goes in front of the variant's own main, so mesh and sphere
    // programs light their surfaces with the same functions.
    const std::string fragment = std::string(shaders::kLitFragment) + fragmentMain;
    if (!shader.build(vertex, fragment.c_str(), err, defines)) return false;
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
    proxyScale = m.uniform("uProxyScale");
    // glUniform calls write to the program in use, so it has to be bound before the sampler is
    // set.
    m.use();
    // Texture unit 1 is where drawPass() binds the shadow map; unit 0 is left to the UI textures.
    // The value stays with the program, so setting it once is enough.
    glUniform1i(shadowMap, 1);
    return true;
  }
};

// The values index uiPrograms and the uiDefines table in init(), so the order must be the same in
// all three; kUiModes is the count.
enum UiMode { kUiFlat, kUiRound, kUiSprite, kUiText, kUiModes };

// One variant of the UI shader. All variants share this set of locations; a uniform that a variant
// does not use gets location -1, which GL ignores when it is set.
struct UiProgram {
  GlShader shader;
  GLint quad, screen, box, color, borderColor, radius, border, gradient, shadow, texture;
  bool build(const char* defines, std::string& err) {
    if (!shader.build(shaders::kUiVertex, shaders::kUiFragment, err, defines)) return false;
    const GlShader& u = shader;
    quad = u.uniform("uQuad");
    screen = u.uniform("uScreen");
    box = u.uniform("uBox");
    color = u.uniform("uColor");
    borderColor = u.uniform("uBorderColor");
    radius = u.uniform("uRadius");
    border = u.uniform("uBorder");
    gradient = u.uniform("uGradient");
    shadow = u.uniform("uShadow");
    texture = u.uniform("uTexture");
    u.use();
    glUniform1i(texture, 0);
    return true;
  }
};

// The GL objects, caches and per-frame scratch behind Renderer. Destroying it deletes GL objects,
// so the context must still exist and be current at that point.
struct Renderer::Impl {
  RendererOptions options;
  MeshProgram meshPrograms[2][2];  // [shadows][specular]
  MeshProgram spherePrograms[2];   // ray-cast spheres, [shadows]
  UiProgram uiPrograms[kUiModes];
  GlShader shadowProgram, particleProgram, blobProgram;
  GLint blobViewProj = -1;
  GLint shadowLightViewProj = -1;
  GLint particleView = -1, particleProj = -1;
  // Lets useUi() skip a redundant program switch. It is only right while no other code binds a
  // program, hence the reset in beginUi().
  const UiProgram* ui = nullptr;  // the UI program in use

  GLuint instanceBuffer = 0;
  GLuint particleBuffer = 0;
  GLuint particleVao = 0;
  // For draws without vertex attributes: the UI quads get their four corners in the shader, yet a
  // vertex array is still bound for them.
  GLuint emptyVao = 0;
  GLuint shadowTexture = 0;
  // Zero means there is no shadow map; buildInstances() and renderShadowMap() both test it.
  GLuint shadowFbo = 0;
  GLuint dummyShadow = 0;
  MeshLibrary meshes;
  TextCache text;
  struct Sprite {
    GLuint texture = 0;
    int width = 0, height = 0;
  };
  // A sprite id is the index here plus one, with 0 for none. Entries are only ever appended, which
  // keeps the ids handed out valid.
  std::vector<Sprite> sprites;

  // Per-frame scratch, kept to avoid allocating in a steady frame.
  struct Batch {
    int mesh;  // MeshLibrary id
    int first;
    int count;
    bool shiny = true;  // some instance has a highlight (shininess > 0)
  };
  // Opaque, transparent and caster instances one after another, in the layout uploaded to
  // instanceBuffer. A Batch's first and count select a run of it.
  std::vector<MeshInstance> instances;
  std::vector<Batch> opaque;
  std::vector<Batch> transparent;
  std::vector<Batch> casters;
  // Mesh library id chosen for each entry of frame.meshes, or -1 when the entry is skipped or
  // culled in this pass.
  std::vector<int> meshIds;
  // View z and index of what has to be sorted back to front. The transparent meshes use it first,
  // then drawParticles() clears it and uses it again.
  std::vector<std::pair<float, int>> order;
  // Distance ahead and index of the opaque meshes in view, near to far. drawBallShadows() reads it
  // later in the same pass.
  std::vector<std::pair<float, int>> opaqueOrder;
  // Eight floats per instance, the stride of particleVao; shared by ball shadows and particles,
  // each of which refills it before uploading.
  std::vector<float> particleData;

  int screenW = 1, screenH = 1;
  RenderStats stats;
  std::string error;

  // A zero time point means that no frame has been timed yet.
  std::chrono::steady_clock::time_point lastFrame{};
  std::chrono::steady_clock::time_point fpsSince{};
  int fpsFrames = 0;
  double fpsWorstMs = 0.0;
  std::string fpsText = "-- FPS";

  // Also runs when init() stopped half way. GL ignores the name 0 in its delete calls, so objects
  // never created need no test of their own.
  ~Impl() {
    for (Sprite& s : sprites)
      if (s.texture) glDeleteTextures(1, &s.texture);
    GLuint buffers[] = {instanceBuffer, particleBuffer};
    glDeleteBuffers(2, buffers);
    GLuint vaos[] = {particleVao, emptyVao};
    glDeleteVertexArrays(2, vaos);
    if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
    GLuint textures[] = {shadowTexture, dummyShadow};
    glDeleteTextures(2, textures);
  }

  bool init(const RendererOptions& o, std::string& err);
  GLuint makeShadowTexture(int size);
  void buildInstances(const RenderFrame& frame, const CameraPass& pass);
  bool renderShadowMap(const CameraPass& pass, Mat4& shadowMatrix, float& texelWorld);
  void drawPass(const RenderFrame& frame, const CameraPass& pass);
  void drawParticles(const RenderFrame& frame, const CameraPass& pass);
  void drawBallShadows(const RenderFrame& frame, const CameraPass& pass, const Mat4& viewProj);
  void beginUi();
  const UiProgram& useUi(int mode);
  void drawRect(const UiRect& r);
  void drawText(const UiText& t);
  void applyClip(const UiClip& c);
  void drawFps();
  void updateFps();
};

// Makes a square depth texture whose lookups return a comparison result, not a depth. It stays
// bound to the active unit on return, and init() unbinds it.
GLuint Renderer::Impl::makeShadowTexture(int size) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  // With the comparison mode below, linear filtering may blend neighbouring comparison results,
  // which softens the shadow edge. ES 3.0 treats a depth texture with linear filtering but no
  // comparison as incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  return t;
}

// Stops at the first step that fails and leaves the reason in err; create() then drops the Impl,
// whose destructor frees what was made up to there.
bool Renderer::Impl::init(const RendererOptions& o, std::string& err) {
  options = o;
  for (int sh = 0; sh < 2; ++sh) {
    // Both values of each switch are compiled in advance, so a pass picks its program by index:
    // meshPrograms[1][0] has shadows and no highlight.
    const std::string shadowDefine = sh ? "#define SHADOWS 1\n" : "#define SHADOWS 0\n";
    for (int spec = 0; spec < 2; ++spec) {
      const std::string defines =
          shadowDefine + (spec ? "#define SPECULAR 1\n" : "#define SPECULAR 0\n") + "#define RIM 0\n";
      if (!meshPrograms[sh][spec].build(shaders::kMeshVertex, shaders::kMeshFragmentMain,
                                        defines.c_str(), err))
        return false;
    }
    // The sphere programs have highlights built in, so unlike the meshes they need only the shadow
    // index.
    const std::string defines = shadowDefine + "#define SPECULAR 1\n#define RIM 1\n";
    if (!spherePrograms[sh].build(shaders::kSphereVertex, shaders::kSphereFragmentMain,
                                  defines.c_str(), err))
      return false;
  }
  // One entry per UiMode, in enum order. The second, with every switch at 0, is the rounded box
  // with border, gradient and shadow.
  const char* uiDefines[kUiModes] = {
      "#define MODE_FLAT 1\n#define MODE_TEXT 0\n#define MODE_SPRITE 0\n",
      "#define MODE_FLAT 0\n#define MODE_TEXT 0\n#define MODE_SPRITE 0\n",
      "#define MODE_FLAT 0\n#define MODE_TEXT 0\n#define MODE_SPRITE 1\n",
      "#define MODE_FLAT 0\n#define MODE_TEXT 1\n#define MODE_SPRITE 0\n"};
  for (int i = 0; i < kUiModes; ++i)
    if (!uiPrograms[i].build(uiDefines[i], err)) return false;
  if (!shadowProgram.build(shaders::kShadowVertex, shaders::kShadowFragment, err)) return false;
  if (!particleProgram.build(shaders::kParticleVertex, shaders::kParticleFragment, err)) return false;
  if (!text.init(o.fontPath, o.textCacheEntries, err)) return false;
  if (!blobProgram.build(shaders::kBlobVertex, shaders::kBlobFragment, err)) return false;
  blobViewProj = blobProgram.uniform("uViewProj");
  shadowLightViewProj = shadowProgram.uniform("uLightViewProj");
  particleView = particleProgram.uniform("uView");
  particleProj = particleProgram.uniform("uProj");

  glGenBuffers(1, &instanceBuffer);
  glGenBuffers(1, &particleBuffer);
  // The mesh library is given the buffer's name, so the buffer has to be generated first.
  // buildInstances() later replaces the contents under that same name.
  meshes.init(instanceBuffer);

  glGenVertexArrays(1, &emptyVao);
  glGenVertexArrays(1, &particleVao);
  glBindVertexArray(particleVao);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
  glEnableVertexAttribArray(0);
  // Two vec4s per instance, 32 bytes apart. Particles store position and size, then colour; ball
  // shadows store centre and half width, then the long axis and strength.
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
  // A divisor of 1 advances the attribute once per instance, so all four corners of a quad see the
  // same particle.
  glVertexAttribDivisor(0, 1);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                        reinterpret_cast<const void*>(4 * sizeof(float)));
  glVertexAttribDivisor(1, 1);
  glBindVertexArray(0);

  // A 1x1 depth texture keeps the shadow sampler valid when shadows are off.
  dummyShadow = makeShadowTexture(1);
  if (o.shadowMapSize > 0) {
    shadowTexture = makeShadowTexture(o.shadowMapSize);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    GLenum none = GL_NONE;
    // The framebuffer has depth only, so colour output and reading are both switched off.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    // On failure the zero in shadowFbo turns the shadow map off for good, while init() itself
    // still succeeds.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      glDeleteFramebuffers(1, &shadowFbo);
      shadowFbo = 0;  // no shadows, quietly
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  // One check covers the GL calls made since the error flag was last read, so the calls above need
  // none of their own.
  if (glGetError() != GL_NO_ERROR) {
    err = "GL error while setting up the renderer";
    return false;
  }
  return true;
}

// Sorts the meshes of one pass into opaque, transparent and caster batches and uploads their
// instances. The opaque ones fill the front of the array through precomputed slots; the others are
// appended behind them, so the three parts have to be built in this order.
void Renderer::Impl::buildInstances(const RenderFrame& frame, const CameraPass& pass) {
  instances.clear();
  opaque.clear();
  transparent.clear();
  casters.clear();
  const auto n = static_cast<int>(frame.meshes.size());
  // Resets every entry to -1, since a previous pass may have used another camera and other layers.
  meshIds.assign(static_cast<size_t>(n), -1);
  order.clear();
  opaqueOrder.clear();

  // View frustum planes (Gribb-Hartmann) for culling by bounding sphere.
  const Mat4 vp = pass.proj * pass.view;
  // Each plane is the last row of the matrix plus or minus row x, y or z. A point is inside where
  // the plane's value is not negative.
  std::array<std::array<float, 4>, 6> planes{};
  for (int i = 0; i < 3; ++i)
    for (int sign = 0; sign < 2; ++sign) {
      auto& pl = planes[static_cast<size_t>(i * 2 + sign)];
      for (int c = 0; c < 4; ++c) pl[static_cast<size_t>(c)] = vp(3, c) + (sign ? -vp(i, c) : vp(i, c));
      // Scaling by the normal's length turns the plane value into a distance in world units, which
      // can then be compared with a bounding radius.
      const float len = std::sqrt(pl[0] * pl[0] + pl[1] * pl[1] + pl[2] * pl[2]);
      for (float& v : pl) v /= len > 0 ? len : 1.0f;
    }
  // Same fallback as in drawPass(): an empty viewport stands for the whole screen.
  const int vpH = pass.viewport.w > 0 && pass.viewport.h > 0 ? pass.viewport.h : screenH;
  // Pixels that one world unit covers at a clip w of 1. A 60 degree perspective on 720 pixels
  // gives 1.732 * 360, about 624; dividing by w gives the size further away.
  const float pxPerUnit = pass.proj(1, 1) * float(vpH) * 0.5f;

  std::array<int, MeshLibrary::kMeshCount> counts{};
  for (int i = 0; i < n; ++i) {
    const MeshDraw& d = frame.meshes[static_cast<size_t>(i)];
    // Fully transparent meshes are dropped here, so they reach neither of the two sort lists.
    if (!(d.layers & pass.layerMask) || d.color.a <= 0.0f) continue;
    const float* m = d.model.m.data();
    const float r = boundingRadius(m);
    const Vec3 c{m[12], m[13], m[14]};
    bool inside = true;
    // A sphere is outside only when it lies wholly behind some plane. Near a corner of the view
    // this can keep a mesh that is not visible, but it drops none that is.
    for (const auto& pl : planes)
      if (pl[0] * c.x + pl[1] * c.y + pl[2] * c.z + pl[3] < -r) inside = false;
    if (!inside) continue;
    int id = MeshLibrary::id(d.kind);
    // Without impostors, a ball's mesh detail follows its size on screen. With them the plain
    // sphere id stays, and drawPass() recognises it by that.
    if (d.kind == MeshKind::Sphere && !options.sphereImpostors) {
      // Clip w of the centre: the view depth under a perspective projection.
      const Vec3 v = pass.view.transformPoint(c);
      const float w = pass.proj(3, 0) * v.x + pass.proj(3, 1) * v.y + pass.proj(3, 2) * v.z + pass.proj(3, 3);
      const float diameter = r * 1.1547f;  // r is the half diagonal of its cube: 0.866 d
      // The lower limit on w covers balls whose centre is level with or behind the eye while their
      // edge still reaches into view; they count as very large.
      id = MeshLibrary::sphereLod(MeshLibrary::sphereLodFor(diameter * pxPerUnit / std::max(w, 1e-3f)));
    }
    const float z = pass.view.transformPoint(c).z;
    meshIds[static_cast<size_t>(i)] = id;
    if (d.color.a >= kOpaqueAlpha) {
      ++counts[static_cast<size_t>(id)];
      // The camera looks down -z, so -z is the distance ahead and an ascending sort puts the
      // nearest first. Equal distances fall back to the index, which keeps the order steady.
      opaqueOrder.push_back({-z, i});
    } else {
      order.push_back({z, i});
    }
  }
  // Near to far, so the early depth test spares hidden fragments.
  std::sort(opaqueOrder.begin(), opaqueOrder.end());
  // Appends a single instance; used for transparent meshes and casters, whose place is simply the
  // end of the array.
  auto push = [&](const MeshDraw& d) {
    MeshInstance inst;
    std::copy(d.model.m.begin(), d.model.m.end(), inst.model);
    inst.color[0] = d.color.r;
    inst.color[1] = d.color.g;
    inst.color[2] = d.color.b;
    inst.color[3] = d.color.a;
    inst.shininess = d.shininess;
    instances.push_back(inst);
  };
  // Opaque: grouped by mesh, one instanced call per mesh (a counting sort).
  std::array<int, MeshLibrary::kMeshCount> next{};
  int total = 0;
  for (int id = 0; id < MeshLibrary::kMeshCount; ++id) {
    // First free slot of each mesh id. Counts of 2, 0 and 3 give the starts 0, 2 and 2 and a total
    // of 5, with no batch for the empty id.
    next[static_cast<size_t>(id)] = total;
    if (counts[static_cast<size_t>(id)] > 0)
      opaque.push_back({id, total, counts[static_cast<size_t>(id)], false});
    total += counts[static_cast<size_t>(id)];
  }
  // Makes room for the opaque instances before anything is appended, so the push_back calls below
  // land behind them.
  instances.resize(static_cast<size_t>(total));
  // Walking the sorted list while filling slots keeps the near to far order within each mesh,
  // though not between different meshes.
  for (const auto& [distance, i] : opaqueOrder) {
    const MeshDraw& d = frame.meshes[static_cast<size_t>(i)];
    const int id = meshIds[static_cast<size_t>(i)];
    MeshInstance& inst = instances[static_cast<size_t>(next[static_cast<size_t>(id)]++)];
    // One instance with a highlight puts its whole batch on the specular program, since a batch is
    // drawn with a single program.
    if (d.shininess > 0.0f)
      for (Batch& b : opaque)
        if (b.mesh == id) b.shiny = true;
    std::copy(d.model.m.begin(), d.model.m.end(), inst.model);
    inst.color[0] = d.color.r;
    inst.color[1] = d.color.g;
    inst.color[2] = d.color.b;
    inst.color[3] = d.color.a;
    inst.shininess = d.shininess;
  }
  // Transparent: back to front, consecutive runs of one mesh share a call.
  std::sort(order.begin(), order.end());  // most negative z (farthest) first
  for (const auto& [z, i] : order) {
    const MeshDraw& d = frame.meshes[static_cast<size_t>(i)];
    const int id = meshIds[static_cast<size_t>(i)];
    // Only neighbours may be merged, as regrouping would break the depth order: box, box, sphere,
    // box becomes three batches, not two.
    if (!transparent.empty() && transparent.back().mesh == id)
      ++transparent.back().count;
    else
      transparent.push_back({id, static_cast<int>(instances.size()), 1});
    push(d);
  }
  // Shadow casters: every opaque non-plane mesh of the layers, in view or
  // not (it may cast into view); spheres at a middle level of detail.
  if (pass.shadows && shadowFbo) {
    // One sweep over the frame per mesh kind, so that each kind forms one unbroken run and needs
    // one draw call.
    for (int k = 0; k < kMeshKindCount; ++k) {
      const auto kind = static_cast<MeshKind>(k);
      if (kind == MeshKind::Plane) continue;
      const int first = static_cast<int>(instances.size());
      // This goes through frame.meshes, not opaqueOrder, because opaqueOrder has already lost what
      // lies outside the view.
      for (const MeshDraw& d : frame.meshes)
        if (d.kind == kind && d.color.a >= kOpaqueAlpha && (d.layers & pass.layerMask)) push(d);
      const int count = static_cast<int>(instances.size()) - first;
      // Casters are rendered from the light, so the detail picked for the camera's distance does
      // not apply to them.
      const int id = kind == MeshKind::Sphere ? kSphereProxy : MeshLibrary::id(kind);
      if (count > 0) casters.push_back({id, first, count});
    }
  }
  // A single upload serves both the shadow map and the colour draws of this pass, so it has to
  // happen before either. Each pass replaces the contents again.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)),
               instances.empty() ? nullptr : instances.data(), GL_STREAM_DRAW);
}

// Fits a light-space box around the casters and renders their depth into shadowTexture. Returns
// false, leaving both outputs untouched, when the pass has no shadows, no casters or no usable
// light direction; drawPass() then takes the programs without shadows.
bool Renderer::Impl::renderShadowMap(const CameraPass& pass, Mat4& shadowMatrix, float& texelWorld) {
  if (!pass.shadows || !shadowFbo || casters.empty()) return false;
  Vec3 f = pass.lightDir.normalized();
  if (f.length() < 0.5f) return false;
  const Mat4 lv = lightView(f);
  float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f, minD = 1e30f, maxD = -1e30f;
  // Grows the bounds by an instance's bounding sphere in light space. Depth is -z there, so the
  // near side is -c.z - r.
  auto extend = [&](const float* m, bool caster) {
    const float r = boundingRadius(m);
    const Vec3 c = lv.transformPoint({m[12], m[13], m[14]});
    minD = std::min(minD, -c.z - r);
    maxD = std::max(maxD, -c.z + r);
    if (!caster) return;
    minX = std::min(minX, c.x - r);
    maxX = std::max(maxX, c.x + r);
    minY = std::min(minY, c.y - r);
    maxY = std::max(maxY, c.y + r);
  };
  for (const Batch& b : casters)
    for (int i = b.first; i < b.first + b.count; ++i) extend(instances[static_cast<size_t>(i)].model, true);
  // Receivers in view widen the depth range only (the ground behind the casters).
  for (const Batch& b : opaque)
    for (int i = b.first; i < b.first + b.count; ++i) extend(instances[static_cast<size_t>(i)].model, false);
  const int res = options.shadowMapSize;
  // A square window, its size in steps of 2 and its centre on whole texels,
  // so moving casters do not make the shadow edges crawl.
  float size = std::max(maxX - minX, maxY - minY) + 1.0f;
  // Casters 5.3 units wide give 6.3 with the margin, rounded up to 8. On a 1024 map a texel is
  // then 8 / 1024, about 0.0078 units, and stays so until the width crosses the next step.
  size = std::max(4.0f, std::ceil(size / 2.0f) * 2.0f);
  const float texel = size / float(res);
  // Moves the centre down to a multiple of the texel size, so the window shifts by whole texels
  // and a still object keeps hitting the same ones.
  const float cx = std::floor((minX + maxX) * 0.5f / texel) * texel;
  const float cy = std::floor((minY + maxY) * 0.5f / texel) * texel;
  // The extra unit at each end of the depth range keeps the outermost casters and receivers clear
  // of the clip planes.
  const Mat4 proj = Mat4::ortho(cx - size / 2, cx + size / 2, cy - size / 2, cy + size / 2,
                                minD - 1.0f, maxD + 1.0f);
  const Mat4 lvp = proj * lv;

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glViewport(0, 0, res, res);
  // glClear obeys both the scissor and the depth mask. A leftover scissor would clear only part of
  // the map, and a closed mask nothing at all.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT);  // store back faces: no acne on lit surfaces
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth slightly away from the light, more on slanted faces, as a further
  // margin against surfaces shadowing themselves.
  glPolygonOffset(1.5f, 2.0f);
  shadowProgram.use();
  glUniformMatrix4fv(shadowLightViewProj, 1, GL_FALSE, lvp.m.data());
  for (const Batch& b : casters) {
    meshes.drawInstanced(b.mesh, b.first, b.count);
    ++stats.drawCalls;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  // drawPass() and later steps expect back-face culling and the default framebuffer. The viewport
  // is left at the map's size, so the caller has to set its own.
  glCullFace(GL_BACK);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  Mat4 bias;
  // Maps clip coordinates from -1..1 to the 0..1 that texture lookups and depth comparison use: -1
  // becomes 0, and 1 becomes 0.5 + 0.5. The last four values are the translation column.
  bias.m = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1};
  shadowMatrix = bias * lvp;
  texelWorld = texel;
  return true;
}

// Draws one camera: instances, shadow map, clear, opaque, transparent, ball shadows, particles.
// The blended steps come after the opaque ones because they test against the depth those have
// written.
void Renderer::Impl::drawPass(const RenderFrame& frame, const CameraPass& pass) {
  buildInstances(frame, pass);
  Mat4 shadowMatrix;
  float texel = 0.0f;
  const bool shadows = renderShadowMap(pass, shadowMatrix, texel);

  PixelRect vp = pass.viewport;
  if (vp.w <= 0 || vp.h <= 0) vp = {0, 0, screenW, screenH};
  glViewport(vp.x, vp.y, vp.w, vp.h);
  glScissor(vp.x, vp.y, vp.w, vp.h);
  // glClear ignores the viewport but obeys the scissor, so this is what keeps a camera with a
  // small viewport from wiping the rest of the screen.
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  if (pass.clearColor) {
    glClearColor(pass.sky.r, pass.sky.g, pass.sky.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    // Depth is cleared even when colour is kept, so this camera draws over earlier ones whatever
    // their distances were.
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glDisable(GL_SCISSOR_TEST);

  const Mat4 viewProj = pass.proj * pass.view;
  // Inverting the view gives the camera's pose; the last column, elements 12 to 14, is the eye
  // position.
  const Mat4 camera = pass.view.inverse();
  // With shadow maps off the size may be 0, and the limit of 1 avoids dividing by it below.
  const float res = float(std::max(1, options.shadowMapSize));
  const int sh = shadows ? 1 : 0;
  // Uniforms belong to a program, and the batches may switch between these three, so each one gets
  // the full set before drawing starts.
  for (MeshProgram* mp : {&meshPrograms[sh][0], &meshPrograms[sh][1], &spherePrograms[sh]}) {
    mp->shader.use();
    glUniformMatrix4fv(mp->viewProj, 1, GL_FALSE, viewProj.m.data());
    glUniformMatrix4fv(mp->shadowMatrix, 1, GL_FALSE, shadowMatrix.m.data());
    // One and a half shadow texels in world units, so the offset adapts to the window size. It is
    // 0 when no map was rendered.
    glUniform1f(mp->normalOffset, texel * 1.5f);
    uniformVec3(mp->toLight, -pass.lightDir.normalized());
    uniformVec3(mp->lightColor, linear(pass.lightColor));
    uniformVec3(mp->ambient, linear(pass.ambient));
    uniformVec3(mp->sky, linear(pass.sky));
    uniformVec3(mp->eye, {camera.m[12], camera.m[13], camera.m[14]});
    // Passes the fog's start and the inverse of its length, which spares the shader a division: 20
    // to 70 gives 0.02. An empty or reversed range gives 0.
    glUniform2f(mp->fog, pass.fogStart,
                pass.fogEnd > pass.fogStart ? 1.0f / (pass.fogEnd - pass.fogStart) : 0.0f);
    glUniform2f(mp->shadowTexel, 1.0f / res, 1.0f / res);
    glUniform1f(mp->proxyScale, meshes.enclosingScale(kSphereProxy));
  }
  glActiveTexture(GL_TEXTURE1);
  // The sampler needs a depth texture with comparison even in a pass without shadows; the 1x1 one
  // fills that place.
  glBindTexture(GL_TEXTURE_2D, shadows ? shadowTexture : dummyShadow);
  glActiveTexture(GL_TEXTURE0);
  const GlShader* current = nullptr;
  // Draws one batch, changing program only when it differs from the last one. Nothing else binds a
  // program between these calls, so the remembered pointer holds.
  auto draw = [&](const Batch& b) {
    const bool impostor = options.sphereImpostors && b.mesh == MeshLibrary::id(MeshKind::Sphere);
    const GlShader* want = impostor ? &spherePrograms[sh].shader
                                    : &meshPrograms[sh][b.shiny ? 1 : 0].shader;
    if (want != current) {
      want->use();
      current = want;
    }
    // An impostor draws the coarse sphere mesh as a hull for the ray-cast ball, so the triangle
    // count below is the hull's, not that of a fine sphere.
    const int mesh = impostor ? kSphereProxy : b.mesh;
    meshes.drawInstanced(mesh, b.first, b.count);
    ++stats.drawCalls;
    stats.meshInstances += b.count;
    stats.triangles += b.count * meshes.triangles(mesh);
  };

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glDisable(GL_BLEND);
  for (const Batch& b : opaque) draw(b);
  if (!transparent.empty()) {
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target's alpha gathers coverage; with the colour
    // factors, the source alpha would be multiplied by itself.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are hidden by opaque ones but write no depth, so they do not cut away
    // what is blended after them.
    glDepthMask(GL_FALSE);
    for (const Batch& b : transparent) draw(b);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  // The ground blobs stand in for the shadow map, so they appear only when none was rendered for
  // this pass.
  if (pass.ballShadows && !shadows) drawBallShadows(frame, pass, viewProj);
  drawParticles(frame, pass);
  // Unbinds the shadow map, as the next pass may render into it, and returns to unit 0, which the
  // UI code expects to be active.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
}

// Lays a soft ellipse on the plane y = groundY under each opaque ball in view. It needs
// opaqueOrder as buildInstances() left it for this same pass.
void Renderer::Impl::drawBallShadows(const RenderFrame& frame, const CameraPass& pass,
                                     const Mat4& viewProj) {
  // Light direction on the ground: the shadow leans away from the light.
  Vec3 l = pass.lightDir.normalized();
  if (l.y > -0.05f) return;  // light from below or grazing: no ground shadow
  // Sideways travel of the light per unit of drop, capped at 1.5 so low light does not throw
  // shadows far off. Direction (0.6, -0.8, 0) gives 0.75.
  const float lean = std::min(1.5f, std::sqrt(l.x * l.x + l.z * l.z) / -l.y);
  Vec3 flat = Vec3{l.x, 0, l.z}.normalized();
  // A light straight down has no direction on the ground. Any axis will do then, because the lean
  // is 0 and the blob is not shifted.
  if (flat.length() < 0.5f) flat = {1, 0, 0};
  particleData.clear();
  int count = 0;
  for (std::size_t i = 0; i < opaqueOrder.size(); ++i) {
    const MeshDraw& d = frame.meshes[static_cast<size_t>(opaqueOrder[i].second)];
    if (d.kind != MeshKind::Sphere) continue;
    const float* m = d.model.m.data();
    // Half extents of the ellipsoid along world x, y, z: rows of the 3x3.
    const float ry = 0.5f * std::sqrt(m[1] * m[1] + m[5] * m[5] + m[9] * m[9]);
    const float rx = 0.5f * std::sqrt(m[0] * m[0] + m[4] * m[4] + m[8] * m[8]);
    const float rz = 0.5f * std::sqrt(m[2] * m[2] + m[6] * m[6] + m[10] * m[10]);
    const float r = std::max(rx, rz);
    const float height = m[13] - ry - pass.groundY;  // gap under the ball
    // The gap is negative when the ball dips into the ground. It keeps its shadow until its centre
    // sinks below the plane by more than the gap allows, that is, until the gap passes -ry.
    if (height < -ry || r <= 0.0f) continue;          // below the ground
    // Fades out over three radii of height: a ball of radius 0.5 has full strength on the ground,
    // half at a gap of 0.75 and none from 1.5.
    const float fade = std::clamp(1.0f - std::max(height, 0.0f) / (3.0f * r), 0.0f, 1.0f);
    if (fade <= 0.0f) continue;
    // Centred where the centre's shadow falls, stretched along the light.
    const float shift = (ry + std::max(height, 0.0f)) * lean * 0.8f;
    const float along = r * (1.0f + lean * 0.5f) + std::max(height, 0.0f) * 0.3f;
    particleData.insert(particleData.end(),
                        {m[12] + flat.x * shift, pass.groundY, m[14] + flat.z * shift, r * 0.95f,
                         flat.x * along, 0.0f, flat.z * along, 0.5f * fade * d.color.a});
    ++count;
  }
  if (count == 0) return;
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData.size() * sizeof(float)),
               particleData.data(), GL_STREAM_DRAW);
  blobProgram.use();
  glUniformMatrix4fv(blobViewProj, 1, GL_FALSE, viewProj.m.data());
  glBindVertexArray(particleVao);
  // drawParticles() leaves these pointers at the offset of its last draw, so they are set back to
  // the start of the buffer here.
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                        reinterpret_cast<const void*>(4 * sizeof(float)));
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-2.0f, -4.0f);  // on the ground plane, in front of it
  glEnable(GL_BLEND);
  // Adds no colour and only scales down what is there by 1 - alpha, so the ground darkens and the
  // target's alpha is kept.
  glBlendFuncSeparate(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
  ++stats.drawCalls;
  glDisable(GL_BLEND);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glBindVertexArray(0);
}

// Draws the visible particles as instanced quads in at most two calls, one for each blend mode,
// from a single upload.
void Renderer::Impl::drawParticles(const RenderFrame& frame, const CameraPass& pass) {
  if (frame.particles.empty()) return;
  // Alpha-blended ones back to front first, then the additive ones.
  order.clear();
  int additive = 0;
  for (int i = 0; i < static_cast<int>(frame.particles.size()); ++i) {
    const ParticleDraw& p = frame.particles[static_cast<size_t>(i)];
    if (!(p.layers & pass.layerMask) || p.size <= 0.0f || p.color.a <= 0.0f) continue;
    if (p.additive) {
      ++additive;
      // View z in front of the camera is negative, so this key sorts additive particles behind all
      // the blended ones. Adding does not depend on order, so they need no depth sort.
      order.push_back({1e30f, i});
    } else {
      order.push_back({pass.view.transformPoint(p.pos).z, i});
    }
  }
  if (order.empty()) return;
  // Compares the key alone; being stable, the sort keeps particles of equal depth in frame order,
  // so they do not swap places and flicker.
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  particleData.clear();
  for (const auto& [z, i] : order) {
    const ParticleDraw& p = frame.particles[static_cast<size_t>(i)];
    particleData.insert(particleData.end(), {p.pos.x, p.pos.y, p.pos.z, p.size, p.color.r,
                                             p.color.g, p.color.b, p.color.a});
  }
  const int total = static_cast<int>(order.size());
  const int blended = total - additive;
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData.size() * sizeof(float)),
               particleData.data(), GL_STREAM_DRAW);
  particleProgram.use();
  glUniformMatrix4fv(particleView, 1, GL_FALSE, pass.view.m.data());
  glUniformMatrix4fv(particleProj, 1, GL_FALSE, pass.proj.m.data());
  glBindVertexArray(particleVao);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Draws a run that starts at the given instance. ES 3.0 has no base instance for instanced
  // draws, so the attribute pointers are moved instead: first = 10 starts 320 bytes in.
  auto draw = [&](int first, int count) {
    const auto offset = static_cast<std::size_t>(first) * 8 * sizeof(float);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                          reinterpret_cast<const void*>(offset));
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                          reinterpret_cast<const void*>(offset + 4 * sizeof(float)));
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
    ++stats.drawCalls;
  };
  if (blended > 0) {
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    draw(0, blended);
  }
  if (additive > 0) {
    // Adds the colour weighted by alpha on top of what is there and leaves the target's alpha
    // alone.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    draw(blended, additive);
  }
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glBindVertexArray(0);
}

// Switches from 3D to pixel-space drawing. It has to run after the last pass and before any
// drawRect() or drawText(), which rely on this state and do not set it.
void Renderer::Impl::beginUi() {
  glViewport(0, 0, screenW, screenH);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);  // the pixel-space transform reverses the winding
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // premultiplied
  // The passes have bound programs of their own, so the first useUi() must bind again and pick up
  // this frame's screen size.
  ui = nullptr;
  glBindVertexArray(emptyVao);
  glActiveTexture(GL_TEXTURE0);
}

void Renderer::Impl::drawRect(const UiRect& r) {
  if (r.w <= 0.0f || r.h <= 0.0f) return;
  // A box with an invisible fill is still drawn when it has a visible border.
  if (r.color.a <= 0.0f && (r.border <= 0.0f || r.borderColor.a <= 0.0f)) return;
  GLuint tex = 0;
  // Ids start at 1; an unknown one leaves tex at 0, and the box is drawn as a plain colour.
  if (r.sprite > 0 && r.sprite <= static_cast<int>(sprites.size()))
    tex = sprites[static_cast<size_t>(r.sprite - 1)].texture;
  // Half the shorter side is the largest radius that fits: a 100 by 40 box becomes a pill at 20.
  const float radius = std::clamp(r.radius, 0.0f, std::min(r.w, r.h) * 0.5f);
  const float shadow = std::max(0.0f, r.shadow);
  const float border = std::max(0.0f, r.border);
  // Plain boxes take the cheapest program, which needs neither the extra uniforms nor a margin.
  const bool flat = !tex && radius <= 0.0f && shadow <= 0.0f && border <= 0.0f && r.gradient == 0.0f;
  const UiProgram& p = useUi(tex ? kUiSprite : flat ? kUiFlat : kUiRound);
  // The quad grows past the box to leave room for the smoothed edge or the soft shadow: a shadow
  // of 10 adds 16 pixels on each side. The box uniform keeps the true shape.
  const float margin = flat ? 0.0f : shadow > 0.0f ? shadow * 1.5f + 1.0f : 1.0f;
  glUniform4f(p.quad, r.x - margin, r.y - margin, r.w + 2 * margin, r.h + 2 * margin);
  glUniform4f(p.box, r.x, r.y, r.w, r.h);
  uniformColor(p.color, r.color);
  if (!flat) {
    uniformColor(p.borderColor, r.borderColor);
    glUniform1f(p.radius, radius);
    glUniform1f(p.border, border);
    glUniform1f(p.gradient, r.gradient);
    glUniform1f(p.shadow, shadow);
  }
  if (tex) glBindTexture(GL_TEXTURE_2D, tex);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  ++stats.drawCalls;
  ++stats.uiDraws;
}

// Binds the program for a UiMode unless it is in use already. The screen size is set on each
// switch, which suffices because it does not change during a frame.
const UiProgram& Renderer::Impl::useUi(int mode) {
  const UiProgram& p = uiPrograms[mode];
  if (ui != &p) {
    p.shader.use();
    glUniform2f(p.screen, float(screenW), float(screenH));
    ui = &p;
  }
  return p;
}

// Draws a line of text from a cached texture, aligned within its box and optionally over a dark
// copy of itself.
void Renderer::Impl::drawText(const UiText& t) {
  if (t.size <= 0.0f || t.text.empty() || t.color.a <= 0.0f) return;
  const int px = static_cast<int>(std::lround(t.size));
  // Sizes below half a pixel round to 0, for which there is nothing to draw.
  if (px <= 0) return;
  const FontMetrics fm = text.metrics(px);
  const TextTexture* tex = text.get(t.text, px);
  if (!tex) return;
  float x = t.x;
  if (t.align == TextAlign::Center) x = t.x + (t.w - float(tex->width)) * 0.5f;
  if (t.align == TextAlign::Right) x = t.x + t.w - float(tex->width);
  // Centre the capital letters on the box: the baseline sits capHeight/2 below the middle.
  const float baseline = t.y + t.h * 0.5f - float(fm.capHeight) * 0.5f;
  // With y = 100, h = 40, a cap height of 14 and an ascent of 20, the baseline is 113 and the top
  // 133; a 26 pixel texture then starts at y = 107.
  const float top = baseline + float(fm.ascent);
  // Whole pixel positions line texels up with screen pixels, which keeps the glyphs sharp.
  x = std::round(x);
  const float y = std::round(top - float(tex->height));
  const UiProgram& p = useUi(kUiText);
  glBindTexture(GL_TEXTURE_2D, tex->texture);
  const float w = float(tex->width), h = float(tex->height);
  // The shadow goes first so that the text covers it. Its drop grows with the size, at least 1
  // pixel: 32 gives 1.92, rounded to 2. y points up, so subtracting moves it down.
  if (t.shadow) {
    const float d = std::max(1.0f, std::round(t.size * 0.06f));
    glUniform4f(p.quad, x, y - d, w, h);
    glUniform4f(p.box, x, y - d, w, h);
    glUniform4f(p.color, 0.0f, 0.0f, 0.0f, 0.45f * t.color.a);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++stats.drawCalls;
  }
  glUniform4f(p.quad, x, y, w, h);
  glUniform4f(p.box, x, y, w, h);
  uniformColor(p.color, t.color);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  ++stats.drawCalls;
  ++stats.uiDraws;
}

// Sets the clip for the UI draws that follow and replaces the previous one, with no nesting. An
// empty rectangle turns clipping off; it does not hide everything.
void Renderer::Impl::applyClip(const UiClip& c) {
  if (c.w <= 0.0f || c.h <= 0.0f) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  // Rounds outwards so that partly covered pixels stay visible: x = 10.4 with a width of 5.2
  // becomes 10 to 16.
  const int x0 = static_cast<int>(std::floor(c.x)), y0 = static_cast<int>(std::floor(c.y));
  const int x1 = static_cast<int>(std::ceil(c.x + c.w)), y1 = static_cast<int>(std::ceil(c.y + c.h));
  glEnable(GL_SCISSOR_TEST);
  glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

// Counts the time between render() calls and refreshes the text about twice a second, which keeps
// the figures readable.
void Renderer::Impl::updateFps() {
  const auto now = std::chrono::steady_clock::now();
  if (lastFrame.time_since_epoch().count() != 0) {
    const double ms = std::chrono::duration<double, std::milli>(now - lastFrame).count();
    fpsWorstMs = std::max(fpsWorstMs, ms);
    ++fpsFrames;
  } else {
    // The first call has no previous frame to measure from, so it only starts the window.
    fpsSince = now;
  }
  lastFrame = now;
  const double window = std::chrono::duration<double>(now - fpsSince).count();
  // Thirty frames in 0.5 s give 60 FPS and 16.7 ms on average; the maximum is the longest single
  // gap within the window.
  if (window >= 0.5 && fpsFrames > 0) {
    stats.fps = static_cast<float>(fpsFrames / window);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f FPS  %.1f ms  max %.1f", fpsFrames / window,
                  1000.0 * window / fpsFrames, fpsWorstMs);
    fpsText = buf;
    fpsFrames = 0;
    fpsWorstMs = 0.0;
    fpsSince = now;
  }
}

// Draws the counter in the top left corner through the ordinary UI calls, so it needs the state
// from beginUi() and adds to the draw counts.
void Renderer::Impl::drawFps() {
  const float size = 16.0f;
  int tw = 0, th = 0;
  text.measure(fpsText, static_cast<int>(size), tw, th);
  UiRect bg;
  bg.x = 8;
  // y points up, so the box hangs 8 pixels below the top edge: on a 720 pixel screen it starts at
  // 684.
  bg.y = float(screenH) - 8 - 28;
  bg.w = float(tw) + 20;
  bg.h = 28;
  bg.color = {0.05f, 0.06f, 0.1f, 0.6f};
  bg.radius = 8;
  drawRect(bg);
  UiText t;
  t.text = fpsText;
  t.size = size;
  t.color = {0.85f, 1.0f, 0.85f, 1.0f};
  t.x = bg.x + 10;
  t.y = bg.y;
  t.w = float(tw);
  t.h = bg.h;
  t.align = TextAlign::Left;
  drawText(t);
}

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is a complete type, because deleting it through the unique_ptr requires
// that.
Renderer::~Renderer() = default;

// Returns null with the reason in error when setup fails, so a Renderer that exists has all its
// programs and buffers.
std::unique_ptr<Renderer> Renderer::create(const RendererOptions& options, std::string& error) {
  error.clear();
  auto impl = std::make_unique<Impl>();
  if (!impl->init(options, error)) return nullptr;
  return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

// Draws the whole frame to the default framebuffer: passes in list order, then the UI on top.
// Showing it on screen is left to the caller.
void Renderer::render(const RenderFrame& frame) {
  Impl& r = *impl_;
  // Only the per-frame counts restart. glErrors keeps adding up, and fps holds its value until
  // updateFps() completes a window.
  r.stats.drawCalls = 0;
  r.stats.meshInstances = 0;
  r.stats.triangles = 0;
  r.stats.uiDraws = 0;
  r.updateFps();
  // A minimised window can report 0, and the size is used as a divisor and for the viewport.
  r.screenW = std::max(1, frame.width);
  r.screenH = std::max(1, frame.height);

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, r.screenW, r.screenH);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // With no camera nothing else would clear the screen, and the UI would be drawn over old
  // contents.
  if (frame.passes.empty()) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (const CameraPass& pass : frame.passes) r.drawPass(frame, pass);

  r.beginUi();
  // UI entries are drawn in list order without a depth test, so later ones cover earlier ones and
  // a clip applies to what follows it.
  for (const UiDraw& d : frame.ui) {
    if (const auto* rect = std::get_if<UiRect>(&d))
      r.drawRect(*rect);
    else if (const auto* t = std::get_if<UiText>(&d))
      r.drawText(*t);
    else if (const auto* c = std::get_if<UiClip>(&d))
      r.applyClip(*c);
  }
  // The last clip of the list may still be active and would cut off the counter.
  glDisable(GL_SCISSOR_TEST);
  if (frame.showFps) r.drawFps();
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  // GL can hold several error flags and returns one per call, so it is read until none is left.
  if (r.options.checkErrors)
    while (glGetError() != GL_NO_ERROR) ++r.stats.glErrors;
  r.stats.textEntries = r.text.entries();
  r.stats.textRasterised = r.text.rasterised();
}

// Uploads tightly packed RGBA rows as a texture and returns its id, counted from 1. It returns 0
// and sets the error when there are no pixels.
int Renderer::createSprite(int width, int height, const std::uint8_t* rgba) {
  if (width <= 0 || height <= 0 || !rgba) {
    impl_->error = "createSprite: no pixels";
    return 0;
  }
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  // Unpack settings are global GL state that other uploads may have changed, so they are set here
  // for rows without gaps.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  impl_->sprites.push_back({tex, width, height});
  return static_cast<int>(impl_->sprites.size());
}

// Loads BMP files through SDL and hands anything else to readImage(); both ways end in
// createSprite(). Returns 0 with the error set on failure.
int Renderer::loadSprite(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  // Taking the character as unsigned matters because tolower() is undefined for negative values,
  // which bytes beyond ASCII can be.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == ".bmp") {
    SDL_Surface* bmp = SDL_LoadBMP(path.string().c_str());
    if (!bmp) {
      impl_->error = "loadSprite " + path.string() + ": " + SDL_GetError();
      return 0;
    }
    // This format means the bytes R, G, B, A in memory on any byte order, which is what the GL
    // upload expects.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(bmp, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(bmp);
    if (!rgba) {
      impl_->error = "loadSprite " + path.string() + ": " + SDL_GetError();
      return 0;
    }
    // Surface rows may be padded to a pitch wider than the pixels, so they are copied one by one
    // into a buffer without gaps.
    std::vector<std::uint8_t> packed(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
      std::copy_n(static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch, rgba->w * 4,
                  packed.data() + static_cast<std::size_t>(y) * rgba->w * 4);
    SDL_UnlockSurface(rgba);
    // The size is taken out before the surface is freed.
    const int w = rgba->w, h = rgba->h;
    SDL_FreeSurface(rgba);
    return createSprite(w, h, packed.data());
  }
  int w = 0, h = 0;
  std::vector<std::uint8_t> pixels;
  if (!readImage(path, w, h, pixels, impl_->error)) return 0;
  return createSprite(w, h, pixels.data());
}

void Renderer::measureText(std::string_view text, float sizePx, float& width, float& height) {
  int w = 0, h = 0;
  // Rounds the size just as drawText() does, so the measured width matches the text that gets
  // drawn.
  impl_->text.measure(text, static_cast<int>(std::lround(sizePx)), w, h);
  width = float(w);
  height = float(h);
}

// Reads back the last rendered frame as opaque RGBA, top row first. Call it before the buffers are
// swapped, since the back buffer's contents may be undefined afterwards.
bool Renderer::readPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) {
  width = impl_->screenW;
  height = impl_->screenH;
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  rgba.resize(row * static_cast<std::size_t>(height));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  if (glGetError() != GL_NO_ERROR) {
    impl_->error = "glReadPixels failed";
    return false;
  }
  // GL rows come bottom-up.
  std::vector<std::uint8_t> tmp(row);
  // Swaps rows from both ends towards the middle. With 5 rows, 0 and 4 trade places, then 1 and 3,
  // while row 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* a = rgba.data() + static_cast<std::size_t>(y) * row;
    std::uint8_t* b = rgba.data() + static_cast<std::size_t>(height - 1 - y) * row;
    std::copy_n(a, row, tmp.data());
    std::copy_n(b, row, a);
    std::copy_n(tmp.data(), row, b);
  }
  // Blending leaves arbitrary alpha in the framebuffer, which would make parts of a saved image
  // see-through.
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

bool Renderer::screenshot(const std::filesystem::path& png, std::string& error) {
  int w = 0, h = 0;
  std::vector<std::uint8_t> pixels;
  if (!readPixels(w, h, pixels)) {
    error = impl_->error;
    return false;
  }
  return writePng(png, w, h, pixels, error);
}

const RenderStats& Renderer::stats() const { return impl_->stats; }
const std::string& Renderer::lastError() const { return impl_->error; }

std::string Renderer::glInfo() const {
  auto str = [](GLenum e) {
    // glGetString() returns null on an error, for example without a current context, and a
    // std::string must not be built from null.
    const GLubyte* s = glGetString(e);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return str(GL_VENDOR) + " / " + str(GL_RENDERER) + " / " + str(GL_VERSION);
}

}  // namespace engine
