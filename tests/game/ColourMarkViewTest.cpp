// Colour marks through colour-blind eyes: the six ball colours, marked, drawn
// in a real window, turned to grey and to simulated deuteranopia; every pair
// of balls must still differ inside its outline. Skips without a GLES 3 window.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Quat.h"
#include "engine/render/server/ImageFile.h"
#include "game/actors/ColourMark.h"
#include "tests/support/TestWindow.h"

using namespace game;

using namespace engine;

namespace {

using Pixel = std::array<float, 3>;  // display-encoded, 0 to 255

float toLinear(float encoded) {
  const float c = encoded / 255.0f;
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float toEncoded(float linear) {
  const float c = std::clamp(linear, 0.0f, 1.0f);
  return 255.0f * (c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f);
}

// Luminance (Rec. 709) as a grey level.
Pixel grey(const std::uint8_t* p) {
  const float y = toEncoded(0.2126f * toLinear(p[0]) + 0.7152f * toLinear(p[1]) + 0.0722f * toLinear(p[2]));
  return {y, y, y};
}

// Deuteranopia at full severity (Machado, Oliveira and Fernandes 2009), on linear RGB.
Pixel deuteranope(const std::uint8_t* p) {
  static constexpr float m[3][3] = {{0.367322f, 0.860646f, -0.227968f},
                                    {0.280085f, 0.672501f, 0.047413f},
                                    {-0.011820f, 0.042940f, 0.968881f}};
  const float r = toLinear(p[0]), g = toLinear(p[1]), b = toLinear(p[2]);
  Pixel out;
  for (int i = 0; i < 3; ++i) out[static_cast<std::size_t>(i)] = toEncoded(m[i][0] * r + m[i][1] * g + m[i][2] * b);
  return out;
}

// The ball colours of the shipped content, by colour number.
std::vector<Color> ballColours() {
  std::ifstream in(std::string(ZORVIKA_SOURCE_DIR) + "/content/scenes/parts/materials.json");
  const auto doc = nlohmann::json::parse(in);
  std::vector<Color> out;
  for (const char* name : {"ball-green", "ball-red", "ball-blue", "ball-pink", "ball-orange", "ball-yellow"})
    for (const auto& m : doc["materials"])
      if (m["name"] == name) {
        const std::string hex = m["color"];
        auto byte = [&](int i) { return float(std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16)) / 255.0f; };
        out.push_back({byte(0), byte(1), byte(2), 1.0f});
      }
  return out;
}

struct Disc {
  float x, y, r;  // centre and inner radius in pixels, top row first
};

// Six balls of `diameter` world units in two rows of three, 10 units in
// front of the camera, all turned by `turn`; their discs on screen go to `discs`.
RenderFrame sixBalls(int w, int h, float diameter, const Quat& turn, bool marks, std::vector<Disc>& discs) {
  RenderFrame f;
  f.width = w;
  f.height = h;
  CameraPass pass;
  pass.view = Mat4::trs({0, 0, -10}, Quat{}, {1, 1, 1});
  pass.proj = Mat4::perspective(30.0f, float(w) / float(h), 0.1f, 100.0f);
  pass.sky = {0.2f, 0.22f, 0.25f, 1.0f};
  pass.ballShadows = false;
  f.passes.push_back(pass);
  const std::vector<Color> colours = ballColours();
  const float pxPerUnit = pass.proj(1, 1) * float(h) * 0.5f / 10.0f;
  discs.clear();
  for (int c = 0; c < ColourMark::kColours; ++c) {
    const Vec3 at{(float(c % 3) - 1.0f) * diameter * 1.4f, (c < 3 ? 0.7f : -0.7f) * diameter, 0.0f};
    MeshDraw d;
    d.model = Mat4::trs(at, turn, {diameter, diameter, diameter});
    d.color = colours[static_cast<std::size_t>(c)];
    d.shininess = 64.0f;
    if (marks) d.mark = static_cast<SurfaceMark>(ColourMark::markOf(c));
    f.meshes.push_back(d);
    const Vec3 ndc = (pass.proj * pass.view).transformPoint(at);
    discs.push_back({(ndc.x * 0.5f + 0.5f) * float(w), (0.5f - ndc.y * 0.5f) * float(h),
                     0.45f * diameter * pxPerUnit});  // 0.9 of the radius: inside the outline
  }
  return f;
}

using View = Pixel (*)(const std::uint8_t*);

// How much of two discs differs in `view` once each disc's own median level
// is taken away (so only the pattern counts, not the colour): the share of
// pixels, at the same place in both, whose levels are more than 48 apart.
float patternDifference(const std::vector<std::uint8_t>& rgba, int w, const Disc& a, const Disc& b, View view) {
  const int r = static_cast<int>(std::min(a.r, b.r));
  std::vector<Pixel> pa, pb;
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx) {
      if (dx * dx + dy * dy > r * r) continue;
      auto at = [&](const Disc& d) {
        return rgba.data() + (static_cast<std::size_t>(int(d.y) + dy) * static_cast<std::size_t>(w) + int(d.x) + dx) * 4;
      };
      pa.push_back(view(at(a)));
      pb.push_back(view(at(b)));
    }
  auto median = [](const std::vector<Pixel>& px, std::size_t ch) {
    std::vector<float> v;
    for (const Pixel& p : px) v.push_back(p[ch]);
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  Pixel ma, mb;
  for (std::size_t ch = 0; ch < 3; ++ch) {
    ma[ch] = median(pa, ch);
    mb[ch] = median(pb, ch);
  }
  std::size_t differ = 0;
  for (std::size_t i = 0; i < pa.size(); ++i) {
    float d2 = 0;
    for (std::size_t ch = 0; ch < 3; ++ch) {
      const float d = (pa[i][ch] - ma[ch]) - (pb[i][ch] - mb[ch]);
      d2 += d * d;
    }
    if (d2 > 48.0f * 48.0f) ++differ;
  }
  return float(differ) / float(pa.size());
}

// The least pattern difference over the 15 pairs of balls.
float leastPairDifference(const std::vector<std::uint8_t>& rgba, int w, const std::vector<Disc>& discs, View view,
                          std::string& pair) {
  float least = 1.0f;
  for (std::size_t i = 0; i < discs.size(); ++i)
    for (std::size_t j = i + 1; j < discs.size(); ++j) {
      const float d = patternDifference(rgba, w, discs[i], discs[j], view);
      if (d < least) {
        least = d;
        pair = std::to_string(i) + "-" + std::to_string(j);
      }
    }
  return least;
}

// With ZORVIKA_KEEP_SCREENSHOT set: the frame as seen in `view`, for a look.
void keep(const std::vector<std::uint8_t>& rgba, int w, int h, View view, const std::string& name) {
  if (!std::getenv("ZORVIKA_KEEP_SCREENSHOT")) return;
  std::vector<std::uint8_t> out(rgba.size());
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
    const Pixel p = view ? view(rgba.data() + i) : Pixel{float(rgba[i]), float(rgba[i + 1]), float(rgba[i + 2])};
    for (std::size_t ch = 0; ch < 3; ++ch) out[i + ch] = static_cast<std::uint8_t>(std::lround(p[ch]));
    out[i + 3] = 255;
  }
  std::string error;
  writePng(std::filesystem::temp_directory_path() / ("zorvika-marks-" + name + ".png"), w, h, out, error);
}

}  // namespace

TEST(ColourMarkView, EveryPairOfBallsDiffersInGreyAndToADeuteranope) {
  TestWindow gl;
  std::string why;
  if (!openTestWindow(gl, why)) GTEST_SKIP() << "no GLES 3 window: " << why;
  const int w = 1280, h = 720;
  struct Case {
    const char* name;
    float diameter;  // world units, 10 from the eye
    Quat turn;
    float least;  // the share of a disc in which every pair must differ
  };
  // Facing the eye; turned so that marks are seen slantwise; and far balls,
  // about 16 and 12 pixels across, as at the far end of the longest maps:
  // there the marks are drawn bolder, and the dot and square (alike when
  // tiny, at about 0.02) must keep apart as well as the rest.
  const Quat slant = Quat::angleAxis(25.0f, Vec3{0, 1, 1}.normalized());
  const Quat turned = Quat::angleAxis(40.0f, Vec3{1, 1, 0}.normalized());
  const Case cases[] = {{"facing", 1.2f, Quat{}, 0.10f},     {"turned", 1.2f, turned, 0.10f},
                        {"far", 0.12f, slant, 0.09f},        {"farthest", 0.09f, slant, 0.07f},
                        {"farthest-turned", 0.09f, turned, 0.07f}};
  const std::pair<const char*, View> views[] = {{"grey", grey}, {"deuteranope", deuteranope}};
  for (const Case& c : cases)
    for (bool marks : {true, false}) {
      std::vector<Disc> discs;
      gl.renderer->render(sixBalls(w, h, c.diameter, c.turn, marks, discs));
      int rw = 0, rh = 0;
      std::vector<std::uint8_t> rgba;
      ASSERT_TRUE(gl.renderer->readPixels(rw, rh, rgba));
      ASSERT_EQ(rw, w);
      ASSERT_EQ(rh, h);
      EXPECT_EQ(gl.renderer->stats().glErrors, 0);
      const std::string tag = std::string(c.name) + (marks ? "" : "-plain");
      keep(rgba, w, h, nullptr, tag);
      for (const auto& [viewName, view] : views) {
        keep(rgba, w, h, view, tag + "-" + viewName);
        std::string pair;
        const float least = leastPairDifference(rgba, w, discs, view, pair);
        if (marks)
          EXPECT_GE(least, c.least) << tag << " in " << viewName << ": colours " << pair << " look alike";
        else  // the measure sees patterns, not colours: unmarked, some pair is one
          EXPECT_LT(least, 0.02f) << tag << " in " << viewName;
      }
    }
}
