// RenderFrame: the plain draw list the scene layer fills each frame and hands
// to the Renderer. No GL, no SDL, no scene objects: just values.
//
// Colours are as displayed (sRGB-encoded, as picked in a colour picker);
// the 3D shader lights in linear space and encodes back. Alpha is straight
// (not premultiplied).
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec3.h"
#include "engine/render/server/SpriteId.h"
#include "engine/render/server/TextureId.h"

namespace engine {

// Unit shapes, all centred on the origin and fitting the unit cube, so the
// model matrix's scale is the size in world units:
//   Sphere   diameter 1.
//   Box      1 x 1 x 1.
//   Plane    1 x 1 in x/z at y = 0, facing +y (visible from above only).
//   Cylinder diameter 1 along y, height 1, capped.
//   Ramp     a wedge on the bottom face y = -0.5 whose slope rises from
//            y = -0.5 at z = +0.5 to y = +0.5 at z = -0.5 (back face at z = -0.5).
//   Cone     base diameter 1 at y = -0.5, apex at y = +0.5, capped.
//   Capsule  diameter 0.5 along y, height 1 (half-sphere ends of radius 0.25).
// Texture coordinates run in the unit mesh's own metres (a box face -0.5 to
// 0.5, a cylinder's side round its circumference) and follow the model's
// scale, so a texture keeps its size on any object; see MeshDraw::tiling.
enum class MeshKind : std::uint8_t { Sphere, Box, Plane, Cylinder, Ramp, Cone, Capsule };
inline constexpr int kMeshKindCount = 7;

// Marks painted on a sphere's surface in its own frame (so they turn with
// it), one copy centred on each of its six axes so one always faces the
// camera. Dark, in a deep shade of the sphere's colour. Drawn by the
// ray-cast spheres only (RendererOptions::sphereImpostors).
enum class SurfaceMark : std::uint8_t { None, Dot, Cross, Ring, Triangle, Square, Star };
inline constexpr int kSurfaceMarkCount = 7;

// The model matrix is expected to be translate * rotate * scale (Mat4::trs);
// normals are derived from it without a full inverse (no shear).
struct MeshDraw {
  MeshKind kind = MeshKind::Sphere;
  Mat4 model;
  Color color;             // alpha < 1 draws blended, after the opaque meshes
  float shininess = 32.0f; // Blinn-Phong exponent; 0 = matte (no highlight)
  std::uint32_t layers = 1;  // drawn by passes whose layerMask shares a bit
  SurfaceMark mark = SurfaceMark::None;  // spheres only
  // Multiplies the colour (null: flat colour); one copy covers tiling[0] x
  // tiling[1] world units. Not on ray-cast spheres.
  TextureId texture{};
  float tiling[2] = {1.0f, 1.0f};
};

// A camera-facing soft round sprite.
struct ParticleDraw {
  Vec3 pos;
  float size = 0.1f;  // diameter in world units
  Color color;
  bool additive = true;  // false: alpha blended
  std::uint32_t layers = 1;
};

struct PixelRect {
  int x = 0;
  int y = 0;
  int w = 0;  // w or h <= 0: the whole screen
  int h = 0;
};

// One camera: draws every MeshDraw and ParticleDraw of the frame whose layers
// match its layerMask. Depth is cleared at the start of each pass.
struct CameraPass {
  Mat4 view;  // world -> camera (camera looks down -z)
  Mat4 proj;
  Color sky{0.55f, 0.75f, 0.95f, 1.0f};  // clear colour and fog colour (the horizon's)
  // With alpha > 0, the sky is a gradient from `sky` at the horizon to this
  // overhead, drawn only where no opaque mesh covers it.
  Color skyTop{0.0f, 0.0f, 0.0f, 0.0f};
  bool clearColor = true;
  Vec3 lightDir{0.45f, -1.0f, -0.3f};  // the way the light travels (need not be unit)
  Color lightColor{1.0f, 0.97f, 0.92f, 1.0f};
  Color ambient{0.42f, 0.45f, 0.52f, 1.0f};
  float fogStart = 0.0f;  // view distance where fog starts; off when fogEnd <= fogStart
  float fogEnd = 0.0f;
  // An outline round every ball, mixed in toward its silhouette by `a`, so a
  // ball reads apart from any ground (display colour; a 0: none).
  Color ballRim{0.06f, 0.06f, 0.1f, 0.8f};
  // Soft contact shadows under spheres on the plane y = groundY, fading as a
  // ball rises above it (hidden where something stands over that plane).
  // Cheap: about 0.5 ms for 200 balls on llvmpipe.
  bool ballShadows = true;
  // The same under props: a disc from each small mesh's bounds (footprint
  // at most 6.4 m across each way; not spheres, planes or flat slabs).
  bool propShadows = true;
  float groundY = 0.0f;
  // A directional shadow map over everything this pass draws: every mesh
  // casts (planes only receive). Costs llvmpipe about 6 ms at 1280x720 with
  // 200 balls, so it is off by default; fine on a GPU.
  bool shadows = false;
  PixelRect viewport;
  std::uint32_t layerMask = 0xffffffffu;
};

enum class TextAlign : std::uint8_t { Left, Center, Right };

// A filled rectangle in screen pixels (origin bottom-left, y up).
struct UiRect {
  float x = 0, y = 0, w = 0, h = 0;
  Color color;
  float radius = 0.0f;  // corner radius in px (clamped to half the short side)
  SpriteId sprite{};    // null = none; else drawn tinted by colour
  float border = 0.0f;  // border width in px inside the edge
  Color borderColor{0, 0, 0, 0};
  float gradient = 0.0f;  // top lighter / bottom darker by this fraction (0.1 is subtle)
  float shadow = 0.0f;    // soft drop-shadow size in px below the rect
};

// One line of text in a box; vertically centred on the box (by cap height).
struct UiText {
  std::string text;  // UTF-8
  float size = 24.0f;  // font size (em) in px; <= 0 draws nothing
  Color color;
  float x = 0, y = 0, w = 0, h = 0;
  TextAlign align = TextAlign::Center;
  bool shadow = false;  // a soft dark copy one or two px below
  bool outline = false;  // a dark rim all round, for text over bright or busy ground
};

// Clips the UI draws after it to a screen rectangle; w or h <= 0 clears it.
struct UiClip {
  float x = 0, y = 0, w = 0, h = 0;
};

using UiDraw = std::variant<UiRect, UiText, UiClip>;

struct RenderFrame {
  int width = 0;  // the size the frame is drawn at, in pixels
  int height = 0;
  // The drawable it is stretched onto (0: the same as width and height).
  int outputWidth = 0;
  int outputHeight = 0;
  std::vector<CameraPass> passes;  // drawn in order
  std::vector<MeshDraw> meshes;
  std::vector<ParticleDraw> particles;
  std::vector<UiDraw> ui;  // drawn in order over the 3D
  bool showFps = false;    // frame rate overlay at the top-left
};

}  // namespace engine
