// Widgets that move: a held button draws darker and smaller than a free one,
// a fading object's opacity follows the clock both ways, and the screen comes
// up from black after a scene load.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "engine/render/SceneRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;

namespace {

// Runs a small two-widget scene through real engine frames and checks what SceneRenderer draws for
// it, not the widgets' own fields. The fixture loads the scene and lets it settle; each test then
// changes a touch, a fade or an enabled flag, steps some frames and reads rectangles and texts
// back out of the built frame. The engine clock ties this together: fades begin at its current
// time and the frame is built for that same time, so nothing moves between two samples unless a
// frame runs.
constexpr const char* kScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Go", "components": [{"type": "RectTransform", "anchor": "center", "size": [200, 80]},
                                  {"type": "Image", "color": [0.9, 0.5, 0.2, 1]},
                                  {"type": "Button", "label": "GO"}]},
    {"name": "Note", "components": [{"type": "RectTransform", "anchor": "bottom", "anchoredPosition": [0, 60], "size": [300, 60]},
                                    {"type": "Text", "content": "hello", "color": [1, 1, 1, 1]}]}]}]})";

class WidgetMotionTest : public EngineFixture {
 protected:
  WidgetMotionTest() : EngineFixture(EngineConfig{}) {
    load(kScene);
    frames(20);  // past the scene's fade from black
  }
  // One frame with the finger down (or up) at (x, y).
  void frameTouching(bool down, float x, float y) {
    engine().frame({[&] { engine().input().setTouch(down, x, y); }, {}, {}});
  }
  // With the view fixed at 1280 by 720, the centred 200 by 80 button covers x 540 to 740 and y 320
  // to 400. The touches at x 640 to 660 are therefore on it and the ones at x 1100 are off it.
  const RenderFrame& draw() { return renderer_.build(scene(), 1280, 720, engine().clock().now()); }
  // The first rectangle and the first text of the frame (the button's, in this scene).
  static std::vector<UiRect> rects(const RenderFrame& f) {
    std::vector<UiRect> out;
    for (const UiDraw& d : f.ui)
      if (auto* r = std::get_if<UiRect>(&d)) out.push_back(*r);
    return out;
  }
  static std::vector<UiText> texts(const RenderFrame& f) {
    std::vector<UiText> out;
    for (const UiDraw& d : f.ui)
      if (auto* t = std::get_if<UiText>(&d)) out.push_back(*t);
    return out;
  }
  RectTransform& rectOf(const char* name) { return *obj(name).getComponent<RectTransform>(); }

  SceneRenderer renderer_;
};

TEST_F(WidgetMotionTest, AHeldButtonIsDarkerAndSmallerThanAFreeOne) {
  // Kept as a copy, taken before any touch, because every case below draws again with the same
  // renderer.
  const UiRect free = rects(draw()).at(0);
  struct Case {
    const char* what;
    std::vector<std::pair<bool, float>> touches;  // down?, x; y stays on the button's row
    bool held;
  };
  const Case cases[] = {
      {"held on it", {{true, 640}}, true},
      {"held on it for a while", {{true, 640}, {true, 650}, {true, 660}}, true},
      {"slid off it", {{true, 640}, {true, 1100}}, false},
      {"begun elsewhere and slid onto it", {{true, 1100}, {true, 640}}, false},
      {"released", {{true, 640}, {false, 640}}, false},
  };
  for (const Case& c : cases) {
    // Lifts the finger the previous case may have left down, away from the button, so that each
    // case starts with a new touch.
    frameTouching(false, 10, 10);
    frames(1);
    for (auto [down, x] : c.touches) frameTouching(down, x, 360);
    const RenderFrame& f = draw();
    const UiRect now = rects(f).at(0);
    const UiText label = texts(f).at(0);
    if (c.held) {
      EXPECT_LT(now.color.r, free.color.r) << c.what;
      EXPECT_LT(now.w, free.w) << c.what;
      EXPECT_LT(now.h, free.h) << c.what;
      EXPECT_NEAR(now.x + now.w / 2, free.x + free.w / 2, 0.01f) << c.what << ": shrinks about its centre";
      EXPECT_LT(label.color.r, 1.0f) << c.what << ": its label darkens with it";
    } else {
      EXPECT_FLOAT_EQ(now.color.r, free.color.r) << c.what;
      EXPECT_FLOAT_EQ(now.w, free.w) << c.what;
      EXPECT_FLOAT_EQ(label.color.r, 1.0f) << c.what;
    }
  }
}

TEST_F(WidgetMotionTest, AFadeInRisesOverItsTimeAndAFadeOutDrawsTheWidgetUntilItEnds) {
  Text& note = *obj("Note").getComponent<Text>();
  auto noteAlpha = [&]() -> float {
    for (const UiText& t : texts(draw()))
      if (t.text == "hello") return t.color.a;
    // A value no opacity can have, so a text missing from the frame is told apart from one drawn
    // fully clear.
    return -1.0f;  // not drawn
  };
  rectOf("Note").fade.begin(engine().clock().now(), true);
  std::vector<float> in;
  // The sample comes before the step, so in[i] is the opacity i frames after the fade began: in[0]
  // at its very start, in[4] at about 0.067 s and in[11] at about 0.183 s, past the 0.15 s end.
  for (int i = 0; i < 12; ++i, frames(1)) in.push_back(noteAlpha());
  EXPECT_LT(in.front(), 0.1f);
  for (std::size_t i = 1; i < in.size(); ++i) EXPECT_GE(in[i], in[i - 1]) << "frame " << i;
  EXPECT_FLOAT_EQ(in.back(), 1.0f) << "whole by 0.15 s (9 frames at 60 a second)";
  EXPECT_LT(in[4], 0.6f) << "not whole after 4 frames";

  rectOf("Note").fade.begin(engine().clock().now(), false, Fade::kText);
  // With the component off, only the running fade can still put the text in the frame.
  note.setEnabled(false);
  frames(3);
  const float midway = noteAlpha();
  EXPECT_GT(midway, 0.0f) << "still drawn while it fades out";
  EXPECT_LT(midway, 1.0f);
  // Eleven frames in all since the fade began, about 0.183 s, so it has run out.
  frames(8);
  EXPECT_EQ(noteAlpha(), -1.0f) << "gone once the fade is over";
  note.setEnabled(true);
  EXPECT_FLOAT_EQ(noteAlpha(), 1.0f) << "shown again without a fade, it is whole";
}

TEST_F(WidgetMotionTest, AFadeOutDrawsOnlyThePartsThatShowed) {
  rectOf("Go").fade.begin(engine().clock().now(), false, Fade::kLabel);
  obj("Go").getComponent<Image>()->setEnabled(false);
  obj("Go").getComponent<Button>()->setEnabled(false);
  frames(2);
  const RenderFrame& f = draw();
  bool image = false, label = false;
  // Rectangles as wide as the screen are left out, since a black cover over the scene is not the
  // button's image.
  for (const UiRect& r : rects(f)) image |= r.w > 0 && r.w < 1280;
  for (const UiText& t : texts(f)) label |= t.text == "GO";
  EXPECT_FALSE(image) << "the image was not among the parts that showed";
  EXPECT_TRUE(label);
}

TEST_F(WidgetMotionTest, AfterASceneLoadTheScreenPassesThroughBlack) {
  load(kScene);
  std::vector<float> black;
  // The sixteen samples run from the load to 15 frames after it, 0.25 s, so the last lies past the
  // 0.2 s end and black[6] lies at 0.1 s.
  for (int i = 0; i < 16; ++i, frames(1)) black.push_back(SceneRenderer::sceneFade(scene(), engine().clock().now()));
  EXPECT_GT(black.front(), 0.9f);
  for (std::size_t i = 1; i < black.size(); ++i) EXPECT_LE(black[i], black[i - 1]) << "frame " << i;
  EXPECT_EQ(black.back(), 0.0f) << "clear by 0.2 s";
  EXPECT_GT(black[6], 0.0f) << "not clear after 0.1 s";

  load(kScene);
  frames(1);
  const RenderFrame& f = draw();
  ASSERT_FALSE(rects(f).empty());
  // Later entries are drawn over earlier ones, so the cover has to be the last rectangle.
  const UiRect last = rects(f).back();
  EXPECT_EQ(last.w, 1280.0f) << "the black covers the whole screen, over every widget";
  EXPECT_EQ(last.color.r, 0.0f);
  EXPECT_GT(last.color.a, 0.8f);
}

}  // namespace
