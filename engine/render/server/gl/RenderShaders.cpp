// RenderShaders: GLSL ES 3.00 sources. Attribute locations match MeshLibrary.
// Kept as text in the binary so no shader file has to be found at run time.
#include "engine/render/server/gl/RenderShaders.h"

namespace engine::shaders {

// Holds the GLSL text for the lit meshes, ray-cast balls, sky, shadow map, particles, blob shadows
// and UI, mostly as pieces to be joined into whole shaders. A piece that opens with #version has
// to come first, since GLSL ES accepts nothing but blanks and comments before that directive, and
// defines such as TEXTURED, SHADOWS or MARKS must follow it. They need a value of 0 or 1, because
// an undefined name in #if is an error in GLSL ES. Mesh vertex mains read the inputs declared
// here, lit fragment mains call shade() from kLitFragment, and quad vertex mains call
// quadCorner().
const char* const kMeshAttributes = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in float iShininess;
layout(location = 8) in float iMark;
layout(location = 9) in vec4 aUv;  // u, v in the unit mesh's metres; the model axes that stretch them
layout(location = 10) in vec2 iUvScale;
)";

// Goes after kMeshAttributes. The normal is divided by the squared scale because the model matrix
// multiplies one scale back in: with scale (2, 1, 1), a normal along (1, 1, 0) becomes (0.5, 1, 0)
// before it is normalised. The texture axes arrive as floats, so 0.5 is added before the cast to
// land on the right index. A box face 4 units wide with iUvScale 0.5 has u from -1 to 1, two
// repeats. vShadow drops w, so uShadowMatrix must be affine and end in the 0 to 1 range; the push
// along the normal keeps a surface from shadowing itself.
const char* const kMeshVertexMain = R"(
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform float uNormalOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vShadow;
flat out vec4 vColor;
flat out float vShininess;
#if TEXTURED
out vec2 vUv;
#endif
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // For translate * rotate * scale, R * (n / s) is the inverse-transpose normal.
  mat3 m = mat3(model);
  vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vec3 invScale2 = 1.0 / max(scale2, vec3(1e-12));
  vec3 n = normalize(m * (aNormal * invScale2));
#if TEXTURED
  // World units along the face, so a texture keeps its size on any object;
  // v turned over, as a picture's first row is its top.
  vec3 scale = sqrt(scale2);
  vUv = aUv.xy * vec2(scale[int(aUv.z + 0.5)], -scale[int(aUv.w + 0.5)]) * iUvScale;
#endif
  vWorld = world.xyz;
  vNormal = n;
  // Affine in the position, so per vertex is exact on a flat triangle.
  vShadow = (uShadowMatrix * vec4(world.xyz + n * uNormalOffset, 1.0)).xyz;
  vColor = iColor;
  vShininess = iShininess;
  gl_Position = uViewProj * world;
}
)";

// Head of both lit fragment shaders: it declares oColor and shade() but has no main(). The
// sampler2DShadow precision line is required, as GLSL ES gives that type no default. A shadow
// coordinate outside 0 to 1 on any axis counts as lit, so ground beyond the map is not darkened.
// Full shadow still leaves a quarter of the diffuse term, while the highlight vanishes with `lit`.
// Ambient runs from 0.55 for a normal facing down to 1.1 for one facing up. With fog from 100 to
// 300, uFog is (100, 0.005) and a point 200 away is half sky colour.
const char* const kLitFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
uniform vec3 uToLight;
uniform vec3 uLightColor;  // linear
uniform vec3 uAmbient;     // linear
uniform vec3 uSky;         // linear
uniform vec3 uEye;
uniform vec2 uFog;         // start, 1 / (end - start); 0 = off
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
out vec4 oColor;

// Compiled with SHADOWS 1 or 0: llvmpipe runs both sides of a branch, so a
// uniform switch would pay for the texture reads with shadows off too.
// `p` is the shadow map coordinate, from the vertex shader.
float shadowFactor(vec3 p) {
#if SHADOWS
  // One bilinear compare (a 2x2 PCF): each tap costs llvmpipe about a
  // millisecond per screenful. Explicit LOD: no derivatives per pixel.
  float s = textureLod(uShadowMap, p, 0.0);
  vec3 outside = step(vec3(1.0), p) + step(p, vec3(0.0));
  return max(s, min(1.0, outside.x + outside.y + outside.z));
#else
  return 1.0;
#endif
}

// Blinn-Phong with a soft terminator, hemispheric ambient, a faint sky rim
// and distance fog; `color` is as displayed, the result is encoded back.
// Kept cheap per pixel (llvmpipe): Schlick's rational stand-in for pow(),
// linear fog; SPECULAR 0 for matte batches, RIM only on balls.
vec4 shade(vec3 world, vec3 n, vec3 shadowCoord, vec4 color, float shininess) {
  vec3 toEye = uEye - world;
  float dist = length(toEye);
  vec3 v = toEye / max(dist, 1e-6);
  vec3 base = color.rgb * color.rgb;  // display -> linear (gamma 2)
  float nl = dot(n, uToLight);
  float lit = shadowFactor(shadowCoord) * smoothstep(-0.05, 0.25, nl);
  float diffuse = max(nl * 0.8 + 0.2, 0.0) * mix(0.25, 1.0, lit);
  vec3 ambient = uAmbient * (0.55 + 0.275 * (n.y + 1.0));
  vec3 c = base * (ambient + uLightColor * diffuse);
#if SPECULAR
  vec3 h = normalize(uToLight + v);
  float nh = max(dot(n, h), 0.0);
  float spec = nh / (shininess - shininess * nh + nh + 1e-4) * (shininess + 8.0) / 25.0;
  c += uLightColor * (spec * 0.18 * lit);
#endif
#if RIM
  float rim = 1.0 - max(dot(n, v), 0.0);
  c += uSky * (rim * rim * rim * 0.12);
#endif
  c = mix(c, uSky, clamp((dist - uFog.x) * uFog.y, 0.0, 1.0));
  return vec4(sqrt(max(c, vec3(0.0))), color.a);
}
)";

// Goes after kLitFragment. TEXTURED must have the same value here as in the vertex shader, or vUv
// has no matching output and the program does not link. Interpolation shortens normals, hence the
// normalize; the flip lights the back of a one-sided mesh such as the plane from the side being
// looked at. The texture multiplies before shade() squares the colour: a texel of 0.5 on a colour
// of 0.8 gives 0.4 displayed, 0.16 linear. Its alpha scales the output alpha as well.
const char* const kMeshFragmentMain = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vShadow;
flat in vec4 vColor;
flat in float vShininess;
#if TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec4 color = vColor;
#if TEXTURED
  // The texture shades the material's colour (both as displayed).
  color *= texture(uTexture, vUv);
#endif
  oColor = shade(vWorld, n, vShadow, color, vShininess);
}
)";

// The version line on its own, for vertex shaders built from quadCorner() and a main that carry no
// #version themselves. It must not be put before kMeshAttributes, which already has one, and it
// needs its newline because a directive runs to the end of the line.
const char* const kQuadVersion = "#version 300 es\n";

// Corners come from gl_VertexID alone, so no corner buffer is needed. Vertex 9 is 9 % 6 = 3, which
// picks corner 2: bit 0 clear, bit 1 set, giving (-1, 1). The modulo lets one draw hold many quads
// in a row, provided it starts at a multiple of six. Both triangles wind counter-clockwise in
// corner space.
const char* const kQuadCorner = R"(
// Two triangles a quad, six vertices: corners 0 1 2, then 2 1 3 (x from
// bit 0, y from bit 1), each coordinate -1 or 1.
vec2 quadCorner() {
  const int kCorners[6] = int[6](0, 1, 2, 2, 1, 3);
  int k = kCorners[gl_VertexID % 6];
  return vec2(float(k & 1), float(k >> 1)) * 2.0 - 1.0;
}
)";

// Spheres are ray-cast inside a square facing the eye (two triangles, six
// vertices from BallQuads, each carrying the ball's data): llvmpipe sets
// triangles up on one thread, and a ball's cost was its triangles, not its
// pixels. The square stands at the centre, as wide as the cone of rays that
// touch the ball there, and each pixel writes the depth of the ball's
// surface, so balls meet each other and the props where they truly do.
// Handles any translate * rotate * scale (ellipsoids: the square encloses
// the sphere of the longest axis).
const char* const kSphereVertexMain = R"(
uniform mat4 uViewProj;
uniform vec3 uEye;
out vec3 vObject;
flat out vec3 vEyeObject;
flat out vec4 vModel0;
flat out vec4 vModel1;
flat out vec4 vModel2;
flat out vec4 vModel3;
flat out vec4 vColor;
flat out float vShininess;
flat out float vMark;
void main() {
  vec2 corner = quadCorner();
  mat3 m = mat3(iModel0.xyz, iModel1.xyz, iModel2.xyz);
  vec3 centre = iModel3.xyz;
  vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vec3 invScale2 = 1.0 / max(scale2, vec3(1e-12));
  float r = 0.5 * sqrt(max(scale2.x, max(scale2.y, scale2.z)));
  vec3 toCentre = centre - uEye;
  float d = length(toCentre);
  vec3 f = toCentre / max(d, 1e-6);
  vec3 side = cross(f, abs(f.y) < 0.99 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0));
  side = normalize(side);
  vec3 up = cross(side, f);  // side and up: right and up as the eye sees them
  // Half the square: the touching cone's radius at the centre, and a hair
  // more; none at all with the eye inside the ball.
  float halfSide = d > r * 1.0001 ? r * d / sqrt(d * d - r * r) * 1.01 : 0.0;
  vec3 world = centre + (side * corner.x + up * corner.y) * halfSide;
  // Into the ball's own frame: for M = T R S, S^-1 R^T (p - t) is
  // dot(column j, p - t) / scale_j^2, no matrix inverse.
  vec3 rel = world - centre;
  vObject = vec3(dot(m[0], rel), dot(m[1], rel), dot(m[2], rel)) * invScale2;
  vec3 eye = -toCentre;
  vEyeObject = vec3(dot(m[0], eye), dot(m[1], eye), dot(m[2], eye)) * invScale2;
  vModel0 = iModel0;
  vModel1 = iModel1;
  vModel2 = iModel2;
  vModel3 = iModel3;
  vColor = iColor;
  vShininess = iShininess;
  vMark = iMark;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Goes after kLitFragment, whose highp default also keeps uViewProj and uEye at the precision the
// vertex shader gives them, as a shared uniform must. The quadratic uses half of b, so the nearer
// root is (-b - sqrt(disc)) / a. With the eye at z = 2 and the ray (0, 0, -2): a = 4, b = -4, c =
// 3.75, disc = 1, t = 0.75, and the hit is at z = 0.5, on the sphere. World position, normal and
// shadow coordinate are worked out per pixel because the square's corners are not on the ball. The
// depth formula assumes GL's default depth range of 0 to 1.
const char* const kSphereFragmentMain = R"(
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform float uNormalOffset;
in vec3 vObject;
flat in vec3 vEyeObject;
flat in vec4 vModel0;
flat in vec4 vModel1;
flat in vec4 vModel2;
flat in vec4 vModel3;
flat in vec4 vColor;
flat in float vShininess;
flat in float vMark;
uniform vec4 uBallRim;  // display colour; a: how much of it the silhouette takes

// Compiled with MARKS 1 only for batches that hold a marked sphere. The
// shapes match the mark pictures of tools/gen-images: signed distances,
// negative inside, in face units (-1 to 1 across a cube face).
#if MARKS
float box(vec2 q, vec2 h) {
  vec2 d = abs(q) - h;
  return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0);
}
float triangle(vec2 q) {
  const float k = 1.7320508;
  const float r = 0.56;
  q.x = abs(q.x) - r;
  q.y = q.y + 0.08 + r / k;
  if (q.x + k * q.y > 0.0) q = vec2(q.x - k * q.y, -k * q.x - q.y) / 2.0;
  q.x -= clamp(q.x, -2.0 * r, 0.0);
  return -length(q) * sign(q.y);
}
float star(vec2 q) {
  const vec2 k1 = vec2(0.809016994375, -0.587785252292);
  const vec2 k2 = vec2(-k1.x, k1.y);
  const float r = 0.64;
  const float rf = 0.45;
  q.x = abs(q.x);
  q -= 2.0 * max(dot(k1, q), 0.0) * k1;
  q -= 2.0 * max(dot(k2, q), 0.0) * k2;
  q.x = abs(q.x);
  q.y -= r;
  vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
  float h = clamp(dot(q, ba) / dot(ba, ba), 0.0, r);
  return length(q - ba * h) * sign(q.y * ba.x - q.x * ba.y);
}
// SurfaceMark order: none, dot, cross, ring, triangle, square, star. Strokes
// on a small ball keep at least a pixel and a half (`px`: one pixel in q
// units) wide, and the dot shrinks while the square grows: tiny, both blur
// into one blob.
float markDistance(vec2 q, float mark, float px, float small) {
  if (mark < 0.5) return 1.0;
  if (mark < 1.5) return length(q) - 0.38 + 0.1 * small;
  if (mark < 2.5) {
    vec2 r = vec2(q.x + q.y, q.x - q.y) * 0.70710678;
    float w = mix(0.15, max(0.15, 0.8 * px), small);
    return min(box(r, vec2(0.62, w)), box(r, vec2(w, 0.62)));
  }
  if (mark < 3.5) {
    float w = mix(0.13, max(0.13, 0.8 * px), small);
    return abs(length(q) - 0.44 - 0.5 * (w - 0.13)) - w;
  }
  if (mark < 4.5) return triangle(q);
  if (mark < 5.5) return box(q, vec2(0.36 + 0.06 * small)) - 0.04;
  if (mark < 6.5) return star(q);
  return 1.0;
}
// Pixels across the ball: its angular size over the angle between two
// neighbouring pixels' rays (object space keeps angles for a round ball).
// Taken before any discard, so the derivatives see whole pixel quads.
float ballPixels(vec3 eye, vec3 ray) {
  vec3 r = normalize(ray);
  float pixelAngle = max(length(dFdx(r)), length(dFdy(r)));
  return 2.0 * asin(min(0.5 / length(eye), 1.0)) / max(pixelAngle, 1e-6);
}
// How much of this pixel the mark covers, at point p of the unit ball in its
// own frame, seen along `view`: one copy on each cube face, so one always
// faces the eye; a sixth larger than in the pictures. When `small` (0 from 24
// pixels across up, 1 at 12 and below) the mark grows a little and the
// slanted copies near the outline fade, leaving the facing one clear.
float markCoverage(vec3 p, vec3 view, float mark, float small) {
  vec3 a = abs(p);
  vec2 q = (a.x >= max(a.y, a.z) ? p.yz / a.x : (a.y >= a.z ? p.xz / a.y : p.xy / a.z)) * 0.86;
  q /= 1.0 + 0.08 * small;
  float px = 0.5 * (length(dFdx(q)) + length(dFdy(q)));
  float d = markDistance(q, mark, px, small);
  float cover = clamp(0.5 - d / max(fwidth(d), 1e-4), 0.0, 1.0);
  return cover * mix(1.0, smoothstep(0.45, 0.7, dot(normalize(p), view)), small);
}
#endif

void main() {
#if MARKS
  float small = clamp((24.0 - ballPixels(vEyeObject, vObject - vEyeObject)) / 12.0, 0.0, 1.0);
#endif
  // The ray from the eye through this box point, in object space, against
  // the sphere of radius 0.5: |o + t d|^2 = 0.25.
  vec3 o = vEyeObject;
  vec3 d = vObject - vEyeObject;
  float a = dot(d, d);
  float b = dot(o, d);
  float c = dot(o, o) - 0.25;
  float disc = b * b - a * c;
  // Of this pixel, the share inside the outline (a pixel's ramp inward): with
  // alpha to coverage it becomes the multisample mask, so the ray-cast edge
  // is smoothed as a triangle's would be. Taken before any discard.
  float edge = clamp(disc / max(fwidth(disc), 1e-12), 0.0, 1.0);
  if (disc < 0.0) discard;
  float t = (-b - sqrt(disc)) / a;
  if (t < 0.0) discard;  // the eye is inside the ball
  vec3 hit = o + t * d;
  mat4 model = mat4(vModel0, vModel1, vModel2, vModel3);
  vec3 world = (model * vec4(hit, 1.0)).xyz;
  mat3 m = mat3(model);
  vec3 invScale2 = 1.0 / max(vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])), vec3(1e-12));
  vec3 n = normalize(m * (hit * invScale2));
  vec4 clip = uViewProj * vec4(world, 1.0);
  gl_FragDepth = clip.z / clip.w * 0.5 + 0.5;
  vec4 color = vColor;
#if MARKS
  // Painted in a deep shade of the ball's own colour, deeper when small.
  color.rgb *= mix(1.0, mix(0.22, 0.08, small), markCoverage(hit, normalize(o - hit), vMark, small));
#endif
#if SHADOWS
  vec3 shadowCoord = (uShadowMatrix * vec4(world + n * uNormalOffset, 1.0)).xyz;
#else
  vec3 shadowCoord = vec3(0.0);
#endif
  oColor = shade(world, n, shadowCoord, color, vShininess);
  // The outline: the last fifth of the radius as the eye sees it, so it
  // keeps about the same share of a small ball as of a near one.
  float facing = max(dot(n, normalize(uEye - world)), 0.0);
  oColor.rgb = mix(oColor.rgb, uBallRim.rgb, uBallRim.a * (1.0 - smoothstep(0.35, 0.6, facing)));
  oColor.a *= edge;
}
)";

// A full-screen triangle on the far plane: drawn after the opaque meshes
// with the depth test, it colours only the pixels they left empty.
const char* const kSkyVertex = R"(#version 300 es
uniform mat4 uInverseViewProj;
out vec3 vFar;
void main() {
  vec2 c = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID >> 1) * 4 - 1));
  vec4 far = uInverseViewProj * vec4(c, 1.0, 1.0);
  vFar = far.xyz / far.w;
  gl_Position = vec4(c, 1.0, 1.0);
}
)";

// Horizon colour (the fog's) up to the top colour overhead, by the height
// of the view ray; below the horizon it stays the horizon's.
const char* const kSkyFragment = R"(#version 300 es
precision highp float;
uniform vec3 uEye;
uniform vec3 uHorizon;
uniform vec3 uTop;
in vec3 vFar;
out vec4 oColor;
void main() {
  float up = normalize(vFar - uEye).y;
  float t = smoothstep(0.0, 0.55, up);
  oColor = vec4(mix(uHorizon, uTop, t * (2.0 - t)), 1.0);
}
)";

// Goes after kMeshAttributes and places vertices with the same model matrix as kMeshVertexMain, so
// a caster's shadow matches its drawn shape. uLightViewProj ends in clip space, -1 to 1, while the
// lit pass's uShadowMatrix must describe the same light view scaled to 0 to 1; change one and the
// other has to follow.
const char* const kShadowVertexMain = R"(
uniform mat4 uLightViewProj;
void main() {
  gl_Position = uLightViewProj * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0));
}
)";

// Empty because the depth test stage writes the depth by itself. It still has to exist: an OpenGL
// ES 3.0 program does not link without a fragment shader.
const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Goes after kQuadVersion and kQuadCorner. The corner is added after uView, in view space, so the
// quad stays parallel to the screen however the camera turns. iPosSize.w is the full width: a size
// of 2 moves the corners by 1 each way. All six vertices of a quad must read the same iPosSize and
// iColor. Locations 0 and 1 mean something else here than in kMeshAttributes.
const char* const kParticleVertexMain = R"(
layout(location = 0) in vec4 iPosSize;
layout(location = 1) in vec4 iColor;
uniform mat4 uView;
uniform mat4 uProj;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vec2 c = quadCorner();
  vec4 p = uView * vec4(iPosSize.xyz, 1.0);
  p.xy += c * iPosSize.w * 0.5;
  vCorner = c;
  vColor = iColor;
  gl_Position = uProj * p;
}
)";

// Alpha falls from the centre to nothing at r = 1, so the quad's corners, at r = 1.41, never show.
// Halfway out the smoothstep gives 0.5, squared to 0.25, which gathers the glow in the middle. The
// colour is not premultiplied, unlike the UI's, so the blend function has to apply the alpha.
const char* const kParticleFragment = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
in vec4 vColor;
out vec4 oColor;
void main() {
  float r = length(vCorner);
  float a = 1.0 - smoothstep(0.0, 1.0, r);
  oColor = vec4(vColor.rgb, vColor.a * a * a);
}
)";

// Goes after kQuadVersion and kQuadCorner. Corner x follows the light's ground direction and
// corner y the perpendicular, rescaled to the radius: along (2, 0) with radius 1 gives an ellipse
// 4 long and 2 wide. A zero stretch vector also zeroes the perpendicular, so the blob shrinks to a
// point; a round one needs a vector as long as the radius. Seen from above the triangles run
// clockwise, so back-face culling with GL's default winding would drop them.
const char* const kBlobVertexMain = R"(
layout(location = 0) in vec4 iCentreRadius;  // on the ground plane
layout(location = 1) in vec4 iShape;         // x, z: stretch along the light; w: darkness
uniform mat4 uViewProj;
out vec2 vCorner;
flat out float vDarkness;
void main() {
  vec2 c = quadCorner();
  vec2 along = iShape.xz;  // half-extent vector along the light's ground direction
  vec2 across = vec2(-along.y, along.x);
  float la = max(length(along), 1e-4);
  vec2 side = across / la * iCentreRadius.w;
  vec3 p = iCentreRadius.xyz + vec3(along.x * c.x + side.x * c.y, 0.0, along.y * c.x + side.y * c.y);
  vCorner = c;
  vDarkness = iShape.w;
  gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Here r is the squared distance, which saves a root: full darkness reaches about 0.39 of the way
// out (0.39 squared is 0.15), half is left at about 0.76, and none from the ellipse's edge to the
// quad's corners.
const char* const kBlobFragment = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
flat in float vDarkness;
out vec4 oColor;
void main() {
  float r = dot(vCorner, vCorner);
  float a = vDarkness * (1.0 - smoothstep(0.15, 1.0, r));
  oColor = vec4(0.0, 0.0, 0.0, a);  // blended as dst * (1 - a)
}
)";

// Meant for four vertices as a triangle strip, since corners come straight from the bits of
// gl_VertexID 0 to 3. Pixel y counts upward from the bottom: on an 800 by 600 screen, (400, 300)
// lands at the centre and y = 0 at the bottom edge. uQuad must leave room for the shadow
// kUiFragment draws, which for uShadow 10 reaches 13.5 pixels below the rect, 10 to each side and
// 6.5 above; a smaller quad cuts it off.
const char* const kUiVertex = R"(#version 300 es
uniform vec4 uQuad;  // x, y, w, h in pixels (the rect grown by its shadow)
uniform vec2 uScreen;
out vec2 vPx;
void main() {
  vec2 c = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
  vPx = uQuad.xy + c * uQuad.zw;
  gl_Position = vec4(vPx / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(#version 300 es
precision highp float;
in vec2 vPx;
uniform vec4 uBox;  // the rect itself
uniform vec4 uColor;
uniform vec4 uBorderColor;
uniform float uRadius;
uniform float uBorder;
uniform float uGradient;
uniform float uShadow;
uniform sampler2D uTexture;
out vec4 oColor;  // premultiplied

float roundBox(vec2 p, vec2 halfSize, float r) {
  vec2 q = abs(p) - halfSize + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

// Compiled as one of MODE_FLAT (a plain rectangle), MODE_ROUND (rounded,
// border, gradient, shadow), MODE_SPRITE (MODE_ROUND with a texture),
// MODE_SHADED (MODE_ROUND's gradient alone, for square rects covering whole
// pixels) and MODE_TEXT (alpha from the texture): llvmpipe runs every side of
// a branch.
void main() {
#if MODE_FLAT
  oColor = vec4(uColor.rgb * uColor.a, uColor.a);
#elif MODE_SHADED
  vec2 halfSize = uBox.zw * 0.5;
  vec2 p = vPx - (uBox.xy + halfSize);
  float t = clamp(p.y / max(halfSize.y, 1.0), -1.0, 1.0);
  vec3 c = uColor.rgb * (1.0 + uGradient * t);
  float a = uColor.a;
  oColor = vec4(c * a, a);
#elif MODE_TEXT
  vec2 uv = (vPx - uBox.xy) / uBox.zw;
  uv.y = 1.0 - uv.y;
  float a = texture(uTexture, uv).a * uColor.a;
  oColor = vec4(uColor.rgb * a, a);
#else
  vec2 halfSize = uBox.zw * 0.5;
  vec2 p = vPx - (uBox.xy + halfSize);
  float d = roundBox(p, halfSize, uRadius);
  float coverage = clamp(0.5 - d, 0.0, 1.0);
  float t = clamp(p.y / max(halfSize.y, 1.0), -1.0, 1.0);
  vec3 c = uColor.rgb * (1.0 + uGradient * t);
  float a = uColor.a;
#if MODE_SPRITE
  vec2 uv = (vPx - uBox.xy) / uBox.zw;
  uv.y = 1.0 - uv.y;
  vec4 s = texture(uTexture, uv);
  c *= s.rgb;
  a *= s.a;
#endif
  float inner = uBorder > 0.0 ? clamp(0.5 - (d + uBorder), 0.0, 1.0) : 1.0;
  c = mix(uBorderColor.rgb, c, inner);
  a = mix(uBorderColor.a, a, inner);
  vec4 fill = vec4(c * a, a) * coverage;
  float ds = roundBox(p + vec2(0.0, uShadow * 0.35), halfSize, uRadius);
  float sa = (1.0 - smoothstep(-uShadow * 0.5, uShadow, ds)) * 0.4 * uColor.a * step(0.001, uShadow);
  oColor = fill + vec4(0.0, 0.0, 0.0, sa) * (1.0 - fill.a);
#endif
}
)";

}  // namespace engine::shaders
