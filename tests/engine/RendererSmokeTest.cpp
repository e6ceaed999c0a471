// Renderer: a real window (Xvfb, or SDL's offscreen EGL driver without a
// display) draws a ground, balls and a dialog; the screenshot must show a
// picture, not a blank or flat one. Skips where no GLES 3 window can be had.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/server/ImageFile.h"
#include "engine/render/server/Renderer.h"
#include "tests/support/SampleFrame.h"
#include "tests/support/TestWindow.h"

using namespace engine;

namespace {

std::filesystem::path tempPng(const char* name) {
  return std::filesystem::temp_directory_path() / name;
}

constexpr int kSmallW = 320, kSmallH = 180;

// A small frame with one camera pass at `eye` looking at `target`.
RenderFrame smallFrame(const Vec3& eye, const Vec3& target) {
  RenderFrame frame;
  frame.width = kSmallW;
  frame.height = kSmallH;
  CameraPass pass;
  pass.view = Mat4::trs(eye, Quat::lookRotation(target - eye), {1, 1, 1}).inverse();
  pass.proj = Mat4::perspective(60, float(kSmallW) / float(kSmallH), 0.1f, 200);
  frame.passes.push_back(pass);
  return frame;
}

// Where world point `p` lands in a small frame's pixels (top row first).
const std::uint8_t* pixelOf(const std::vector<std::uint8_t>& rgba, const CameraPass& pass, const Vec3& p) {
  const Vec3 ndc = (pass.proj * pass.view).transformPoint(p);
  const int x = int((ndc.x + 1) * 0.5f * kSmallW), y = int((1 - ndc.y) * 0.5f * kSmallH);
  return &rgba[(static_cast<std::size_t>(y) * kSmallW + x) * 4];
}

}  // namespace

TEST(RendererSmoke, DrawsGroundBallsAndDialog) {
  TestWindow gl;
  std::string why;
  if (!openTestWindow(gl, why)) GTEST_SKIP() << "no GLES 3 window: " << why;
  RecordProperty("gl", gl.renderer->glInfo());

  WindowInput input;
  gl.window->pollEvents(input);
  ASSERT_GT(input.width, 0);
  ASSERT_GT(input.height, 0);
  RenderFrame frame = sampleFrame({.width = input.width, .height = input.height, .balls = 20});
  gl.renderer->render(frame);

  // Instanced: one call per mesh kind (all 20 spheres in one), so the
  // frame's calls stay few.
  const RenderStats& s = gl.renderer->stats();
  EXPECT_GT(s.meshInstances, 20);
  EXPECT_LE(s.meshInstances, static_cast<int>(frame.meshes.size()));
  EXPECT_LT(s.drawCalls, 30);
  EXPECT_EQ(s.glErrors, 0);

  const auto png = tempPng("zorvika-renderer-smoke.png");
  std::string error;
  ASSERT_TRUE(gl.renderer->screenshot(png, error)) << error;
  gl.window->swap();

  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  ASSERT_TRUE(readImage(png, w, h, rgba, error)) << error;
  EXPECT_EQ(w, input.width);
  EXPECT_EQ(h, input.height);
  std::set<std::uint32_t> colours;
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
    colours.insert(std::uint32_t(rgba[i]) << 16 | std::uint32_t(rgba[i + 1]) << 8 | rgba[i + 2]);
  EXPECT_GT(colours.size(), 500u) << "screenshot " << png << " looks flat";

  // Spot checks, top row first: the dialog centre is the panel's blue, a
  // pixel near the top-left is sky.
  auto px = [&](int x, int y) { return rgba.data() + (static_cast<std::size_t>(y) * w + x) * 4; };
  const std::uint8_t* centre = px(w / 2, h / 2 + 40);
  EXPECT_GT(centre[2], centre[0]) << "dialog panel is not blue-ish";
  const std::uint8_t* sky = px(20, 60);
  EXPECT_GT(sky[2], 150) << "no sky at the top";
  if (!std::getenv("ZORVIKA_KEEP_SCREENSHOT")) std::filesystem::remove(png);
}

TEST(RendererSmoke, SteadyFramesReuseTextTextures) {
  TestWindow gl;
  std::string why;
  if (!openTestWindow(gl, why)) GTEST_SKIP() << "no GLES 3 window: " << why;
  RenderFrame frame = sampleFrame({.width = 640, .height = 360, .balls = 10});
  frame.showFps = false;
  gl.renderer->render(frame);
  const std::size_t after = gl.renderer->stats().textRasterised;
  EXPECT_GT(after, 0u);
  for (int i = 0; i < 5; ++i) {
    // A colour change (a fade) must not re-render text either.
    for (UiDraw& d : frame.ui)
      if (auto* t = std::get_if<UiText>(&d)) t->color.a = 1.0f - 0.1f * float(i);
    gl.renderer->render(frame);
  }
  EXPECT_EQ(gl.renderer->stats().textRasterised, after);
  EXPECT_EQ(gl.renderer->stats().glErrors, 0);
}

TEST(RendererSmoke, TextSizeZeroDrawsNothingAndSpritesTint) {
  TestWindow gl;
  std::string why;
  if (!openTestWindow(gl, why)) GTEST_SKIP() << "no GLES 3 window: " << why;
  std::vector<std::uint8_t> white(4 * 4 * 4, 255);
  const SpriteId sprite = gl.renderer->createSprite(4, 4, white.data());
  ASSERT_FALSE(sprite.isNull());
  EXPECT_TRUE(gl.renderer->loadSprite("/nonexistent.bmp").isNull());
  EXPECT_FALSE(gl.renderer->lastError().empty());

  RenderFrame frame;
  frame.width = 200;
  frame.height = 100;
  frame.ui.push_back(UiText{.text = "Hidden", .size = 0, .color = {1, 0, 0, 1}, .x = 0, .y = 0, .w = 200, .h = 100});
  frame.ui.push_back(UiRect{.x = 150, .y = 50, .w = 40, .h = 40, .color = {0, 1, 0, 1}, .sprite = sprite});
  gl.renderer->render(frame);
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  ASSERT_TRUE(gl.renderer->readPixels(w, h, rgba));
  ASSERT_EQ(w, 200);
  ASSERT_EQ(h, 100);
  auto px = [&](int x, int yUp) { return rgba.data() + (static_cast<std::size_t>(h - 1 - yUp) * w + x) * 4; };
  EXPECT_EQ(px(100, 50)[0], 0);  // no red text
  EXPECT_EQ(px(170, 70)[1], 255);  // the tinted sprite, bottom-left origin
  EXPECT_EQ(px(170, 70)[0], 0);
  EXPECT_EQ(px(170, 30)[1], 0);  // below it: nothing
}

// Light text on light ground: only the outline makes it stand out.
TEST(RendererSmoke, OutlinedTextHasADarkRimOnLightGround) {
  TestWindow gl;
  std::string why;
  if (!openTestWindow(gl, why)) GTEST_SKIP() << "no GLES 3 window: " << why;
  auto darkPixels = [&](bool outline) {
    RenderFrame frame;
    frame.width = 200;
    frame.height = 100;
    frame.ui.push_back(UiRect{.x = 0, .y = 0, .w = 200, .h = 100, .color = {1, 0.9f, 0.6f, 1}});
    frame.ui.push_back(
        UiText{.text = "+6", .size = 60, .color = {1, 0.95f, 0.4f, 1}, .x = 0, .y = 0, .w = 200, .h = 100, .outline = outline});
    gl.renderer->render(frame);
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    EXPECT_TRUE(gl.renderer->readPixels(w, h, rgba));
    int dark = 0;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
      if (rgba[i] < 90 && rgba[i + 1] < 90) ++dark;
    return dark;
  };
  EXPECT_EQ(darkPixels(false), 0);
  EXPECT_GT(darkPixels(true), 300);
  EXPECT_EQ(gl.renderer->stats().glErrors, 0);
}

TEST(RendererSmoke, ShadowMapAndMeshSpheresDrawWithoutErrors) {
  TestWindow gl;
  std::string why;
  if (!openTestWindow(gl, why)) GTEST_SKIP() << "no GLES 3 window: " << why;
  RendererOptions meshOptions;
  meshOptions.sphereImpostors = false;
  meshOptions.checkErrors = true;
  auto meshRenderer = Renderer::create(meshOptions, why);
  ASSERT_TRUE(meshRenderer) << why;

  RenderFrame frame = sampleFrame({.width = 640, .height = 360, .balls = 30, .dialog = false});
  std::vector<std::uint8_t> contact, mapped, meshes;
  int w = 0, h = 0;
  gl.renderer->render(frame);
  ASSERT_TRUE(gl.renderer->readPixels(w, h, contact));
  frame.passes[0].shadows = true;
  gl.renderer->render(frame);
  ASSERT_TRUE(gl.renderer->readPixels(w, h, mapped));
  EXPECT_EQ(gl.renderer->stats().glErrors, 0);
  EXPECT_NE(contact, mapped) << "the shadow map changed nothing";
  meshRenderer->render(frame);
  ASSERT_TRUE(meshRenderer->readPixels(w, h, meshes));
  EXPECT_EQ(meshRenderer->stats().glErrors, 0);
  // Tessellated and ray-cast balls look alike: few pixels differ much.
  std::size_t differ = 0;
  for (std::size_t i = 0; i < meshes.size(); i += 4)
    if (std::abs(int(meshes[i]) - int(mapped[i])) + std::abs(int(meshes[i + 1]) - int(mapped[i + 1])) > 60)
      ++differ;
  EXPECT_LT(differ, meshes.size() / 4 / 50);
}

// A textured ground shows its texture tinted by the colour where a flat one
// is one colour; cones and capsules draw; the sky gradient colours only what
// no mesh covers, horizon colour low, the top colour high.
TEST(RendererSmoke, TexturesTintMeshesAndTheSkyIsAGradient) {
  TestWindow gl;
  std::string why;
  if (!openTestWindow(gl, why)) GTEST_SKIP() << "no GLES 3 window: " << why;
  RendererOptions options;
  options.checkErrors = true;
  auto renderer = Renderer::create(options, why);
  ASSERT_TRUE(renderer) << why;
  // 2x2 checks, black and white.
  const std::vector<std::uint8_t> checks = {0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 255};
  const TextureId texture = renderer->createTexture(2, 2, checks.data());
  ASSERT_FALSE(texture.isNull()) << renderer->lastError();
  EXPECT_TRUE(renderer->createTexture(0, 0, nullptr).isNull());

  const int w = 320, h = 180;
  RenderFrame frame;
  frame.width = w;
  frame.height = h;
  CameraPass pass;
  const Vec3 eye{0, 3, 8};
  pass.view = Mat4::trs(eye, Quat::lookRotation(Vec3{0, 1, 0} - eye), {1, 1, 1}).inverse();
  pass.proj = Mat4::perspective(60, float(w) / float(h), 0.1f, 200);
  pass.sky = {1, 1, 1, 1};
  pass.skyTop = {0.1f, 0.2f, 0.9f, 1};
  frame.passes.push_back(pass);
  MeshDraw ground;
  ground.kind = MeshKind::Plane;
  ground.model = Mat4::trs({0, 0, 0}, Quat{}, {40, 1, 40});
  ground.color = {1, 0.3f, 0.3f, 1};
  ground.shininess = 0;
  frame.meshes.push_back(ground);
  for (MeshKind kind : {MeshKind::Cone, MeshKind::Capsule}) {
    MeshDraw prop = ground;
    prop.kind = kind;
    prop.model = Mat4::trs({kind == MeshKind::Cone ? -2.0f : 2.0f, 1, 0}, Quat{}, {1.5f, 2, 1.5f});
    prop.texture = texture;
    frame.meshes.push_back(prop);
  }

  auto shoot = [&](std::vector<std::uint8_t>& out) {
    renderer->render(frame);
    int rw = 0, rh = 0;
    ASSERT_TRUE(renderer->readPixels(rw, rh, out));
  };
  auto greys = [&](const std::vector<std::uint8_t>& rgba, int y) {  // distinct red levels along a row
    std::set<int> levels;
    for (int x = 0; x < w; ++x) levels.insert(rgba[(static_cast<std::size_t>(y) * w + x) * 4] / 32);
    return levels.size();
  };
  std::vector<std::uint8_t> flat, textured;
  shoot(flat);
  frame.meshes[0].texture = texture;
  frame.meshes[0].tiling[0] = frame.meshes[0].tiling[1] = 2.0f;
  shoot(textured);
  EXPECT_EQ(renderer->stats().glErrors, 0);
  const int groundRow = h - 10;  // top row first: near the bottom of the screen
  EXPECT_LE(greys(flat, groundRow), 2u) << "the flat ground is not one colour";
  EXPECT_GE(greys(textured, groundRow), 4u) << "the texture does not show on the ground";
  const std::uint8_t* g = &textured[(static_cast<std::size_t>(groundRow) * w + w / 2) * 4];
  EXPECT_LE(g[1], g[0]) << "the texture is not tinted by the ground's colour";

  const std::uint8_t* top = &textured[static_cast<std::size_t>(w / 2) * 4];
  EXPECT_GT(top[2], top[0] + 60) << "no sky colour overhead";
  frame.passes[0].skyTop.a = 0;
  std::vector<std::uint8_t> plain;
  shoot(plain);
  const std::uint8_t* clear = &plain[static_cast<std::size_t>(w / 2) * 4];
  EXPECT_GT(clear[0], 240) << "without a gradient the sky is its one colour";
  EXPECT_GT(clear[2], 240);
}

// Ray-cast balls: round wherever they stand in view (a ball near a corner is
// stretched by the perspective, and must not be clipped by what it is drawn
// in), and they meet other meshes where their surfaces truly do: a ball
// pushed halfway through a wall shows only the cap in front of it.
TEST(RendererSmoke, RayCastBallsAreRoundAndMeetAWallWhereTheyTouch) {
  TestWindow gl;
  std::string why;
  if (!openTestWindow(gl, why)) GTEST_SKIP() << "no GLES 3 window: " << why;
  RenderFrame frame = smallFrame({0, 0, 10}, {0, 0, 0});
  frame.passes[0].sky = {0, 1, 0, 1};
  frame.passes[0].ballShadows = false;
  MeshDraw ball;
  ball.kind = MeshKind::Sphere;
  ball.color = {1, 0, 0, 1};
  ball.shininess = 0;
  MeshDraw wall = ball;
  wall.kind = MeshKind::Box;
  wall.color = {0, 0, 1, 1};
  wall.model = Mat4::trs({0, 0, -5}, Quat{}, {4, 4, 11});  // its front face at z = 0.5

  std::vector<std::uint8_t> rgba;
  auto shoot = [&] {
    gl.renderer->render(frame);
    int rw = 0, rh = 0;
    ASSERT_TRUE(gl.renderer->readPixels(rw, rh, rgba));
  };
  // 'r' ball, 'b' wall, 'g' sky: the strongest channel.
  auto at = [&](const Vec3& p) {
    const std::uint8_t* c = pixelOf(rgba, frame.passes[0], p);
    return c[0] > c[1] && c[0] > c[2] ? 'r' : c[2] > c[1] ? 'b' : 'g';
  };

  // Near the top-right corner, seen well off the axis: stretched away from
  // the centre of the screen, so the outside is checked a half radius out.
  const Vec3 corner{7.5f, 3.5f, 0};
  ball.model = Mat4::trs(corner, Quat{}, {2, 2, 2});
  frame.meshes = {ball};
  shoot();
  for (int i = 0; i < 8; ++i) {
    const float a = float(i) * 0.785398f;
    const Vec3 dir{std::cos(a), std::sin(a), 0};
    EXPECT_EQ(at(corner + dir * 0.85f), 'r') << "the ball's outline is cut at angle " << i;
    EXPECT_EQ(at(corner + dir * 1.5f), 'g') << "the ball spills past its outline at angle " << i;
  }

  ball.model = Mat4::trs({0, 0, 0}, Quat{}, {2, 2, 2});
  frame.meshes = {ball, wall};
  shoot();
  EXPECT_EQ(at({0, 0, 0}), 'r') << "the cap in front of the wall is missing";
  EXPECT_EQ(at({0.5f, 0, 0}), 'r');
  // There the ball's surface lies behind the wall's face.
  EXPECT_EQ(at({0.95f, 0, 0}), 'b') << "the ball shows through the wall";
  EXPECT_EQ(at({0, -0.95f, 0}), 'b');
}

// Particles and ball shadows are quads of two triangles each: every quarter
// of a particle shows, and a ball on the ground darkens the ground by it.
TEST(RendererSmoke, ParticlesAndBallShadowsCoverTheirWholeQuads) {
  TestWindow gl;
  std::string why;
  if (!openTestWindow(gl, why)) GTEST_SKIP() << "no GLES 3 window: " << why;
  RenderFrame frame = smallFrame({0, 6, 8}, {0, 0, 0});
  frame.passes[0].sky = {0, 0, 0, 1};
  frame.passes[0].lightDir = {1, -1, 0};  // the shadow leans out to +x
  MeshDraw ground;
  ground.kind = MeshKind::Plane;
  ground.model = Mat4::trs({0, 0, 0}, Quat{}, {40, 1, 40});
  ground.color = {0.5f, 0.5f, 0.5f, 1};
  ground.shininess = 0;
  MeshDraw ball = ground;
  ball.kind = MeshKind::Sphere;
  ball.model = Mat4::trs({-3, 1, 0}, Quat{}, {2, 2, 2});
  frame.meshes = {ground, ball};
  const Vec3 spark{3, 2, 0};
  frame.particles.push_back({spark, 2.0f, {1, 0, 0, 1}, true});

  gl.renderer->render(frame);
  int rw = 0, rh = 0;
  std::vector<std::uint8_t> rgba;
  ASSERT_TRUE(gl.renderer->readPixels(rw, rh, rgba));
  auto at = [&](const Vec3& p) { return pixelOf(rgba, frame.passes[0], p); };
  const std::uint8_t* plain = at({3, 0, 5});
  // A quarter of the particle's size off its centre, toward each corner.
  for (const auto& [dx, dy] : {std::pair{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}) {
    const std::uint8_t* c = at(spark + Vec3{float(dx), float(dy), 0} * 0.3f);
    EXPECT_GT(c[0], plain[0] + 40) << "no particle at corner " << dx << "," << dy;
  }
  // Beside the ball, where its shadow reaches out of it, and clear of it.
  const std::uint8_t* shade = at({-1.3f, 0, 0});
  const std::uint8_t* lit = at({-1.3f, 0, 3});
  EXPECT_LT(shade[1] + 20, lit[1]) << "no shadow under the ball";
}

// Where the context offers multisampling a ball's outline blends into what is
// behind it (ray-cast through alpha to coverage, tessellated by the triangle
// edges); without it every pixel is the ball's or the background's. Lit
// evenly from all round, the middle row of the ball is one colour.
TEST(RendererSmoke, MultisamplingSmoothsABallsOutline) {
  TestWindow gl;
  std::string why;
  if (!openTestWindow(gl, why)) GTEST_SKIP() << "no GLES 3 window: " << why;
  RenderFrame frame = smallFrame({0, 0, 10}, {0, 0, 0});
  CameraPass& pass = frame.passes[0];
  pass.sky = {0, 0, 0, 1};
  pass.ballRim = {0, 0, 0, 0};
  pass.ballShadows = false;
  pass.lightColor = {0, 0, 0, 1};
  pass.ambient = {1, 1, 1, 1};
  MeshDraw ball;
  ball.color = {1, 0, 0, 1};
  ball.shininess = 0;
  ball.model = Mat4::trs({0, 0, 0}, Quat{}, {3, 3, 3});
  frame.meshes = {ball};
  const struct {
    int samples;
    bool impostors;
  } cases[] = {{0, true}, {4, true}, {4, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.samples) + (c.impostors ? " samples, ray-cast" : " samples, tessellated"));
    RendererOptions options;
    options.msaaSamples = c.samples;
    options.sphereImpostors = c.impostors;
    options.checkErrors = true;
    auto renderer = Renderer::create(options, why);
    ASSERT_TRUE(renderer) << why;
    renderer->render(frame);
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer->readPixels(w, h, rgba));
    ASSERT_EQ(w, kSmallW);
    EXPECT_EQ(renderer->stats().glErrors, 0);
    if (c.samples > 0) RecordProperty("samples", renderer->stats().samples);
    int between = 0, ball = 0;
    for (int x = 0; x < w; ++x) {
      const int red = rgba[(static_cast<std::size_t>(h / 2) * w + x) * 4];
      ball += red > 200;
      between += red > 30 && red < 190;
    }
    EXPECT_GT(ball, 20) << "the ball is missing";
    if (renderer->stats().samples > 0) {
      EXPECT_GE(between, 2) << "no blended pixel on either side of the outline";
    } else {
      EXPECT_EQ(between, 0) << "single-sampled pixels are the ball's or the background's";
    }
    if (c.samples == 0) {
      EXPECT_EQ(renderer->stats().samples, 0);
    }
  }
}

// A small prop standing on the ground (or on a kerb) darkens the ground
// beside it where its blob leans out with the light; walls, flat slabs and
// switched-off passes do not.
TEST(RendererSmoke, PropsStandOnASoftShadow) {
  TestWindow gl;
  std::string why;
  if (!openTestWindow(gl, why)) GTEST_SKIP() << "no GLES 3 window: " << why;
  RenderFrame frame = smallFrame({0, 6, 8}, {0, 0, 0});
  CameraPass& pass = frame.passes[0];
  pass.sky = {0, 0, 0, 1};
  pass.lightDir = {1, -1, 0};  // the blob leans out to +x
  MeshDraw ground;
  ground.kind = MeshKind::Plane;
  ground.model = Mat4::trs({0, 0, 0}, Quat{}, {40, 1, 40});
  ground.color = {0.5f, 0.5f, 0.5f, 1};
  ground.shininess = 0;
  MeshDraw kerb = ground;
  kerb.kind = MeshKind::Box;
  kerb.model = Mat4::trs({0, -0.4f, 0}, Quat{}, {30, 1, 30});  // its top at y 0.1, above groundY
  const struct {
    const char* name;
    MeshKind kind;
    Vec3 at, scale;
    bool onKerb, switchedOn, shadow;
  } cases[] = {
      {"crate", MeshKind::Box, {0, 0.5f, 0}, {1, 1, 1}, false, true, true},
      {"cone", MeshKind::Cone, {0, 0.5f, 0}, {1, 1, 1}, false, true, true},
      {"crate on a kerb", MeshKind::Box, {0, 0.6f, 0}, {1, 1, 1}, true, true, true},
      {"switched off", MeshKind::Box, {0, 0.5f, 0}, {1, 1, 1}, false, false, false},
      {"wall", MeshKind::Box, {0, 0.5f, 0}, {1, 1, 12}, false, true, false},
      {"slab", MeshKind::Box, {0, 0.05f, 0}, {1, 0.1f, 1}, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MeshDraw prop = ground;
    prop.kind = c.kind;
    prop.model = Mat4::trs(c.at, Quat{}, c.scale);
    frame.meshes = {c.onKerb ? kerb : ground, prop};
    pass.propShadows = c.switchedOn;
    gl.renderer->render(frame);
    int rw = 0, rh = 0;
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(gl.renderer->readPixels(rw, rh, rgba));
    const float y = c.onKerb ? 0.1f : 0.0f;
    const int beside = pixelOf(rgba, pass, {0.7f, y, 0})[1];
    const int clear = pixelOf(rgba, pass, {3, y, 0})[1];
    if (c.shadow) {
      EXPECT_LT(beside + 20, clear) << "no shadow beside the prop";
    } else {
      EXPECT_NEAR(beside, clear, 4) << "a shadow where none belongs";
    }
  }
}
