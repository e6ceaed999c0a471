// SampleFrame: five lanes of balls rolling toward the camera over a ground,
// a few props, and a centred dialog with a title, a line and two buttons.
#include "tests/support/SampleFrame.h"

#include <cmath>

namespace engine {

namespace {

// Builds one complete RenderFrame from the options alone, with no randomness or kept state, so
// equal options give an equal frame. Camera pass, meshes, particles and interface items are
// appended to the frame's lists in turn. Placement, size and colour of the balls come from their
// index, and time only shifts and turns things. Interface items go in from back to front, so their
// order matters.
const Color kPalette[] = {
    {0.96f, 0.33f, 0.36f, 1}, {1.00f, 0.64f, 0.22f, 1}, {1.00f, 0.87f, 0.30f, 1},
    {0.36f, 0.84f, 0.46f, 1}, {0.30f, 0.62f, 1.00f, 1}, {0.72f, 0.46f, 0.96f, 1},
};

// Radius and label size follow the height: 72 high gives a radius of 21.6 and text of 30.24. The
// label is pushed after its box and shares its rectangle, which centres it.
void button(RenderFrame& f, float x, float y, float w, float h, const Color& c, const char* label) {
  f.ui.push_back(UiRect{.x = x, .y = y, .w = w, .h = h, .color = c, .radius = h * 0.3f,
                        .border = 2, .borderColor = {1, 1, 1, 0.25f}, .gradient = 0.16f,
                        .shadow = 8});
  f.ui.push_back(UiText{.text = label, .size = h * 0.42f, .color = {1, 1, 1, 1}, .x = x, .y = y,
                        .w = w, .h = h, .align = TextAlign::Center, .shadow = true});
}

}  // namespace

RenderFrame sampleFrame(const SampleFrameOptions& o) {
  RenderFrame f;
  f.width = o.width;
  f.height = o.height;

  CameraPass pass;
  const Vec3 eye{0, 8.0f, 13};
  const Vec3 target{0, 0, -9};
  // The view matrix is the inverse of the camera's own placement, taking world points into camera
  // space.
  pass.view = Mat4::trs(eye, Quat::lookRotation(target - eye), {1, 1, 1}).inverse();
  // A height of zero or less is replaced by 1, which avoids a division by zero.
  pass.proj = Mat4::perspective(48.0f, float(o.width) / float(o.height > 0 ? o.height : 1), 0.1f, 120.0f);
  pass.sky = {0.58f, 0.78f, 0.96f, 1};
  pass.fogStart = 30;
  pass.fogEnd = 75;
  f.passes.push_back(pass);

  // Ground, a darker track, side rails and a ramp.
  f.meshes.push_back({MeshKind::Plane, Mat4::trs({0, -0.1f, -20}, {}, {60, 1, 120}),
                      {0.50f, 0.74f, 0.52f, 1}, 0});
  // The top lies at y 0 (centre -0.05, half height 0.05), the level on which balls and rails
  // stand.
  f.meshes.push_back({MeshKind::Box, Mat4::trs({0, -0.05f, -20}, {}, {15, 0.1f, 70}),
                      {0.86f, 0.80f, 0.70f, 1}, 8});
  for (float x : {-7.9f, 7.9f})
    f.meshes.push_back({MeshKind::Box, Mat4::trs({x, 0.3f, -20}, {}, {0.6f, 0.6f, 70}),
                        {0.93f, 0.93f, 0.97f, 1}, 24});
  f.meshes.push_back({MeshKind::Ramp, Mat4::trs({-11, 0.75f, -6}, Quat::euler({0, 30, 0}), {3, 1.5f, 3}),
                      {0.95f, 0.55f, 0.40f, 1}, 8});
  f.meshes.push_back({MeshKind::Cylinder, Mat4::trs({10.5f, 1.0f, -4}, {}, {1.4f, 2.0f, 1.4f}),
                      {0.40f, 0.55f, 0.95f, 1}, 32});

  // Balls in five lanes, rolling toward the camera.
  const float lanes[] = {-6, -3, 0, 3, 6};
  for (int i = 0; i < o.balls; ++i) {
    const int lane = i % 5;
    const int row = i / 5;
    // Rounded up, so a part-filled last row counts: 20 balls make 4 rows, 13.5 apart.
    const int rows = (o.balls + 4) / 5;
    const float spacing = rows > 0 ? 54.0f / float(rows) : 1.0f;
    // Depth wraps over 54 units, from 6 near the camera back to -48, where the fog softens the
    // jump. Ball 7 at time 0 is in lane 2, row 1: 13.5 + 2.6 = 16.1, so z is -10.1.
    float z = 6.0f - std::fmod(float(row) * spacing + float(lane) * 1.3f + o.time * 4.0f, 54.0f);
    const float d = 1.0f + 0.15f * float((i * 7) % 3);
    // Half the diameter as height rests the ball on the track. The sideways shift stays within
    // 0.8, so even the widest ball, 1.3, in an outer lane reaches 7.45 at most, inside the track's
    // 7.5.
    const Vec3 pos{lanes[lane] + 0.8f * std::sin(float(i) * 1.7f), d * 0.5f, z};
    const Quat spin = Quat::euler({0, float(i * 37) + o.time * 200.0f, 0});
    // Steps backwards through the palette and slips by one every six balls, so the pattern does
    // not simply repeat: 0, 5, 4, 3, 2, 1, then 1, 0, 5.
    const unsigned colour = static_cast<unsigned>(i * 5 + i / 6) % 6;
    f.meshes.push_back({MeshKind::Sphere, Mat4::trs(pos, spin, {d, d, d}), kPalette[colour], 60});
    if (o.marks) f.meshes.back().mark = static_cast<SurfaceMark>(colour + 1);
  }

  if (o.particles)
    for (int i = 0; i < 24; ++i) {
      // Sparkles circle the point (2.5, -2) at radius 1.2, 0.7 radians apart.
      const float a = float(i) * 0.7f + o.time * 2.0f;
      f.particles.push_back({{2.5f + std::cos(a) * 1.2f, 1.2f + 0.05f * float(i % 7), -2 + std::sin(a) * 1.2f},
                             0.35f, {1.0f, 0.85f, 0.35f, 0.9f}, true});
    }

  // HUD: coins pill at the top right.
  const float W = float(o.width), H = float(o.height);
  // Positions are lower-left corners, so the pill ends 20 pixels from the top and right edges.
  f.ui.push_back(UiRect{.x = W - 232, .y = H - 72, .w = 212, .h = 52, .color = {0.10f, 0.13f, 0.24f, 0.78f},
                        .radius = 26, .gradient = 0.1f});
  f.ui.push_back(UiRect{.x = W - 222, .y = H - 64, .w = 36, .h = 36, .color = {1.0f, 0.80f, 0.25f, 1},
                        .radius = 18, .border = 3, .borderColor = {0.85f, 0.55f, 0.1f, 1}});
  f.ui.push_back(UiText{.text = "1 250", .size = 28, .color = {1, 1, 1, 1}, .x = W - 176, .y = H - 72,
                        .w = 140, .h = 52, .align = TextAlign::Right});

  if (o.dialog) {
    const float w = 560, h = 330;
    // Rounding keeps the panel on whole pixels when the screen size is odd.
    const float x = std::round((W - w) * 0.5f), y = std::round((H - h) * 0.5f);
    // Covers the coins pill as well, and comes before the panel so that the dialog itself is not
    // dimmed.
    f.ui.push_back(UiRect{.x = 0, .y = 0, .w = W, .h = H, .color = {0.03f, 0.05f, 0.12f, 0.35f}});
    f.ui.push_back(UiRect{.x = x, .y = y, .w = w, .h = h, .color = {0.17f, 0.22f, 0.40f, 1.0f},
                          .radius = 28, .border = 3, .borderColor = {0.50f, 0.62f, 1.0f, 0.9f},
                          .gradient = 0.14f, .shadow = 26});
    f.ui.push_back(UiText{.text = "Level complete!", .size = 42, .color = {1, 1, 1, 1}, .x = x,
                          .y = y + h - 100, .w = w, .h = 70, .align = TextAlign::Center, .shadow = true});
    f.ui.push_back(UiText{.text = "You popped 48 balls and earned 120 coins.", .size = 20,
                          .color = {0.82f, 0.88f, 1.0f, 1}, .x = x, .y = y + h - 160, .w = w, .h = 40,
                          .align = TextAlign::Center});
    // Both buttons keep 50 from the panel's sides, leaving 40 between them.
    button(f, x + 50, y + 40, 210, 72, {0.38f, 0.44f, 0.62f, 1}, "Retry");
    button(f, x + w - 260, y + 40, 210, 72, {0.28f, 0.74f, 0.40f, 1}, "Next");
  }
  return f;
}

}  // namespace engine
