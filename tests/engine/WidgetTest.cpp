// Widgets: presses reach only pressable buttons, panels block what lies
// under them, anchors keep widgets in place at any screen size, input
// fields take typed text and return submits them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;

namespace {

// Plays touches, typed text and key presses into engine frames and checks which button handler
// ran, using a component that only counts its calls. Scenes are JSON whose buttons name that
// component's object and a handler, so a press travels from the input through the UI to a counter.
// Input is set inside a frame's first callback, and a press takes at least two frames, one down
// and one up. Positions are in screen units with y growing upwards. Loading a scene replaces the
// counter too, so its counts start again from zero.
class Counter : public ComponentOf<Counter> {
 public:
  static void describe(ClassBuilder<Counter>& b) { b.handler("Hit", &Counter::Hit).handler("Other", &Counter::Other); }
  int hits = 0;
  int others = 0;
  void Hit() { ++hits; }
  void Other() { ++others; }
};

// On a 1280 by 720 screen Go covers x 540 to 740 and y 320 to 400. Corner is centred at 1280 - 60
// = 1220 and 720 - 40 = 680, and Name at 640, 50. The taps below use these points, so changing a
// size or an anchor here means changing them as well.
constexpr const char* kScene = R"({"objects": [
  {"name": "Logic", "id": "logic", "components": [{"type": "Counter"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Go", "id": "go", "components": [{"type": "RectTransform", "anchor": "center", "size": [200, 80]},
                                  {"type": "Image"}, {"type": "Button", "onClick": {"target": "logic", "handler": "Hit"}}]},
    {"name": "Corner", "components": [{"type": "RectTransform", "anchor": "top-right", "anchoredPosition": [-60, -40], "size": [100, 60]},
                                      {"type": "Image"}, {"type": "Button", "onClick": {"target": "logic", "handler": "Other"}}]},
    {"name": "Name", "components": [{"type": "RectTransform", "anchor": "bottom", "anchoredPosition": [0, 50], "size": [300, 60]},
                                    {"type": "InputField", "numeric": true, "maxLength": 4, "submitButton": "go"}]}]}]})";

class WidgetTest : public EngineFixture {
 protected:
  WidgetTest() : EngineFixture(EngineConfig{}) {
    // Comes before the load, which needs the type name to build the Logic object from the scene
    // text.
    declare<Counter>("Counter");
    load(kScene);
    // One frame lays the widgets out, so that the first tap finds them in their places.
    frames(1);
  }
  // A touch down for one frame at (x, y), released on the next.
  void tap(float x, float y) {
    engine().frame({[&] { engine().input().setTouch(true, x, y); }, {}, {}});
    engine().frame({[&] { engine().input().setTouch(false, x, y); }, {}, {}});
  }
  // Looked up on each call, because a test that loads another scene gets another Counter.
  Counter& counter() { return *obj("Logic").getComponent<Counter>(); }
};

TEST_F(WidgetTest, OnlyPressableButtonsTakePresses) {
  tap(640, 360);
  EXPECT_EQ(counter().hits, 1);
  tap(10, 10);
  EXPECT_EQ(counter().hits, 1) << "a press outside every button";

  struct Case {
    const char* what;
    std::function<void(GameObject&)> spoil, mend;
  };
  // Each pair spoils the button in one way and then undoes it, so that only one reason not to
  // press is in force at a time.
  const Case cases[] = {
      {"non-interactable", [](GameObject& o) { o.getComponent<Button>()->interactable = false; },
       [](GameObject& o) { o.getComponent<Button>()->interactable = true; }},
      {"disabled", [](GameObject& o) { o.getComponent<Button>()->setEnabled(false); },
       [](GameObject& o) { o.getComponent<Button>()->setEnabled(true); }},
      {"inactive", [](GameObject& o) { o.setActive(false); }, [](GameObject& o) { o.setActive(true); }},
  };
  for (const Case& c : cases) {
    c.spoil(obj("Go"));
    tap(640, 360);
    EXPECT_EQ(counter().hits, 1) << c.what << " button was pressed";
    // The lookup by handler name follows the same rule as a tap: a button that cannot be pressed
    // is not found.
    EXPECT_EQ(UiSystem::buttonForHandler(scene(), "Hit"), nullptr) << c.what;
    c.mend(obj("Go"));
  }
  // Shows that the mends worked, so the silent taps above were due to the spoiling and not to a
  // button left broken.
  tap(640, 360);
  EXPECT_EQ(counter().hits, 2);
}

// A finger that slides: down at the first point, moved through the others,
// lifted at the last. Only a touch that began on the button and ends on it
// presses it; where it went in between does not matter.
TEST_F(WidgetTest, ButtonNeedsTheTouchToBeginAndEndOnIt) {
  struct Path {
    const char* what;
    std::vector<std::pair<float, float>> points;
    int hits;
  };
  // Go's left edge is at x 540, so 400 and 500 are beside it, while 600, 370 is on it. The point
  // 1220, 680 is the centre of the corner button.
  const Path paths[] = {
      {"begun beside it, slid onto it", {{400, 360}, {500, 360}, {640, 360}}, 0},
      {"begun on it, slid off", {{640, 360}, {500, 360}, {400, 360}}, 0},
      {"begun on it, slid off and back", {{640, 360}, {400, 360}, {600, 370}}, 1},
      {"begun on the other button, lifted on this one", {{1220, 680}, {900, 500}, {640, 360}}, 0},
      {"held still on it", {{640, 360}, {640, 360}, {640, 360}}, 1},
  };
  for (const Path& path : paths) {
    // The counter runs on through all the paths, so each one is judged by its difference: 1 for a
    // press, 0 for none.
    const int before = counter().hits;
    for (auto [x, y] : path.points) engine().frame({[&] { engine().input().setTouch(true, x, y); }, {}, {}});
    // The lift happens where the finger last was, so it adds no movement of its own.
    auto [x, y] = path.points.back();
    engine().frame({[&] { engine().input().setTouch(false, x, y); }, {}, {}});
    EXPECT_EQ(counter().hits - before, path.hits) << path.what;
  }
  EXPECT_EQ(counter().others, 0) << "the corner button was left before the lift";
}

// A button that appears under a finger already down (a dialog opening) is
// not pressed by its lift; the next touch presses it.
TEST_F(WidgetTest, ButtonShownUnderAHeldFingerIgnoresItsLift) {
  obj("Go").setActive(false);
  engine().frame({[&] { engine().input().setTouch(true, 640, 360); }, {}, {}});
  obj("Go").setActive(true);
  // The finger stays down for a frame with the button now showing, so the button has been seen
  // under a held touch before the lift comes.
  engine().frame({[&] { engine().input().setTouch(true, 640, 360); }, {}, {}});
  engine().frame({[&] { engine().input().setTouch(false, 640, 360); }, {}, {}});
  EXPECT_EQ(counter().hits, 0);
  tap(640, 360);
  EXPECT_EQ(counter().hits, 1);
}

TEST_F(WidgetTest, BlockingPanelHidesButtonsUnderIt) {
  // The overlay has the higher canvas order, 5 against 0, and its 2000 by 2000 panel covers the
  // whole 1280 by 720 screen, so every point over Go is also under the panel.
  load(R"({"objects": [
    {"name": "Logic", "id": "logic", "components": [{"type": "Counter"}]},
    {"name": "Hud", "components": [{"type": "Canvas", "order": 0}], "children": [
      {"name": "Go", "components": [{"type": "RectTransform", "anchor": "center", "size": [200, 80]},
                                    {"type": "Button", "onClick": {"target": "logic", "handler": "Hit"}}]}]},
    {"name": "Overlay", "components": [{"type": "Canvas", "order": 5}], "children": [
      {"name": "Panel", "components": [{"type": "RectTransform", "anchor": "center", "size": [2000, 2000]},
                                       {"type": "Image", "blocksTouches": true}]}]}]})");
  frames(1);
  tap(640, 360);
  EXPECT_EQ(counter().hits, 0);
  // Switching off the canvas object takes the panel below it out of play, though the panel itself
  // was not touched.
  obj("Overlay").setActive(false);
  tap(640, 360);
  EXPECT_EQ(counter().hits, 1);
}

// Only the topmost widget that can decide does: a pressable button takes
// the press, a shown panel swallows it, anything else lets it through.
TEST_F(WidgetTest, WidgetOverAButtonPassesThePressOnlyIfItCannotDecide) {
  // One thing laid over Go and the two counts expected from a single tap at the centre: hits for
  // Go's own handler, others for the one on top. Both are 0 when the press is swallowed.
  struct Case {
    const char* what;
    const char* top;  // the components over Go, after its RectTransform
    int hits, others;
  };
  const Case cases[] = {
      {"a live button", R"({"type": "Button", "onClick": {"target": "logic", "handler": "Other"}})", 0, 1},
      {"a dimmed button", R"({"type": "Button", "interactable": false, "onClick": {"target": "logic", "handler": "Other"}})", 1, 0},
      {"a switched-off button", R"({"type": "Button", "enabled": false, "onClick": {"target": "logic", "handler": "Other"}})", 1, 0},
      {"a shown panel", R"({"type": "Image", "blocksTouches": true})", 0, 0},
      {"a hidden panel", R"({"type": "Image", "blocksTouches": true, "enabled": false})", 1, 0},
      {"a picture", R"({"type": "Image"})", 1, 0},
      {"a panel beside the point", nullptr, 1, 0},
  };
  for (const Case& c : cases) {
    // A 400 by 400 square in the middle covers all of Go. With a null top, a blocking panel of 100
    // by 100 is put at the left edge instead, far from the tap at 640, 360, to show that blocking
    // depends on the point and not on the panel merely being there.
    const std::string top = c.top ? std::string(R"({"type": "RectTransform", "anchor": "center", "size": [400, 400]}, )") + c.top
                                  : R"({"type": "RectTransform", "anchor": "left", "size": [100, 100]}, {"type": "Image", "blocksTouches": true})";
    load(std::string(R"({"objects": [
      {"name": "Logic", "id": "logic", "components": [{"type": "Counter"}]},
      {"name": "Hud", "components": [{"type": "Canvas", "order": 0}], "children": [
        {"name": "Go", "components": [{"type": "RectTransform", "anchor": "center", "size": [200, 80]},
                                      {"type": "Button", "onClick": {"target": "logic", "handler": "Hit"}}]}]},
      {"name": "Overlay", "components": [{"type": "Canvas", "order": 5}], "children": [
        {"name": "Top", "components": [)") + top + "]}]}]}");
    // The new scene has to be laid out once before the tap can hit anything in it.
    frames(1);
    tap(640, 360);
    EXPECT_EQ(counter().hits, c.hits) << c.what;
    EXPECT_EQ(counter().others, c.others) << c.what;
  }
}

TEST_F(WidgetTest, AnchorsFollowTheScreenSize) {
  // The scale is the screen width over 1280, and offsets and sizes grow with it. At 1920 by 1080
  // it is 1.5, so the corner sits at 1920 - 60 * 1.5 = 1830 and 1080 - 40 * 1.5 = 1020, and Go is
  // 300 wide.
  struct Size { int w, h; float cornerX, cornerY, scale; };
  for (Size s : {Size{1280, 720, 1220, 680, 1.0f}, Size{1920, 1080, 1830, 1020, 1.5f}}) {
    engine().screen().setSize(s.w, s.h);
    // A new screen size reaches the widgets' transforms only when a frame runs.
    engine().frame();
    EXPECT_EQ(obj("Go").transform().position(), (Vec3{s.w / 2.0f, s.h / 2.0f, 0}));
    EXPECT_EQ(obj("Corner").transform().position(), (Vec3{s.cornerX, s.cornerY, 0}));
    ScreenRect r = obj("Go").getComponent<RectTransform>()->rect(s.h);
    EXPECT_FLOAT_EQ(r.w, 200 * s.scale);
    // One press at each size, both on the same counter, which makes the 2 expected at the end.
    tap(s.cornerX, s.cornerY);
  }
  EXPECT_EQ(counter().others, 2) << "the corner button is pressed where it is drawn, at both sizes";
}

// Layout looks only at widgets that changed: each change here must still put
// the corner button back where its anchor says, and a frame after nothing
// changed places none.
TEST_F(WidgetTest, EveryChangeThatMovesAWidgetLaysItOutAgain) {
  engine().screen().setSize(1280, 720);
  engine().frame();
  struct Case {
    const char* what;
    std::function<void(Engine&)> change;
    Vec3 corner;
  };
  // The changes add up, each starting from where the last one left the scene. The offset of -100
  // gives 1280 - 100 = 1180; the bottom-right anchor then measures from y 0, giving -40; at 1920
  // by 1080 both offsets grow by 1.5, giving 1920 - 150 = 1770 and -60. Reordering the cases
  // changes the expected corners.
  const Case cases[] = {
      {"nothing", [](Engine&) {}, {1220, 680, 0}},
      {"the object moved by the game", [](Engine& e) { e.scene().find("Corner")->transform().setPosition({5, 5, 0}); },
       {1220, 680, 0}},
      {"the canvas moved", [](Engine& e) { e.scene().find("Canvas")->transform().setLocalPosition({30, 0, 0}); },
       {1220, 680, 0}},
      {"the anchored position", [](Engine& e) {
         e.scene().find("Corner")->getComponent<RectTransform>()->setAnchoredPosition({-100, -40, 0});
       }, {1180, 680, 0}},
      {"the anchor", [](Engine& e) { e.scene().find("Corner")->getComponent<RectTransform>()->setAnchor(Anchor::BottomRight); },
       {1180, -40, 0}},
      {"re-parented to the top", [](Engine& e) { e.scene().find("Corner")->transform().setParent(nullptr); }, {1180, -40, 0}},
      {"the screen size", [](Engine& e) { e.screen().setSize(1920, 1080); }, {1770, -60, 0}},
  };
  for (const Case& c : cases) {
    c.change(engine());
    engine().frame();
    const Vec3 at = obj("Corner").transform().position();
    EXPECT_NEAR((at - c.corner).length(), 0.0f, 1e-3f) << c.what;
    // A running total, read after the change has been laid out. The idle frame that follows must
    // leave it as it is; a widget that stayed marked as changed would raise it every frame.
    const std::uint64_t placed = engine().widgetsPlaced();
    engine().frame();
    EXPECT_EQ(engine().widgetsPlaced(), placed) << "placed again with nothing changed, after " << c.what;
  }
}

TEST_F(WidgetTest, InputFieldTakesTypedDigitsWhileFocused) {
  InputField& field = *obj("Name").getComponent<InputField>();
  // Text typed with no field focused is dropped, not saved up: had it been kept, the field could
  // not read 1987 further down.
  engine().frame({[&] { engine().input().addText("12"); }, {}, {}});
  EXPECT_EQ(field.text, "") << "not focused yet";
  tap(640, 50);
  EXPECT_TRUE(field.focused);
  // The letters a and x are skipped without ending the input, leaving 1, 9, 8 and 7, which fill
  // the four places of the field.
  engine().frame({[&] { engine().input().addText("1a9x87"); }, {}, {}});
  EXPECT_EQ(field.text, "1987") << "digits only, four at most";
  engine().frame({[&] { engine().input().pressKey(Key::Backspace); }, {}, {}});
  EXPECT_EQ(field.text, "198");
  tap(10, 700);
  EXPECT_FALSE(field.focused) << "a press elsewhere takes the focus away";
}

// The slider is used on its own, with no scene. A value beyond either end is set to that end, so
// 1.4 becomes 1 and -2 becomes 0, while one inside the range is stored unchanged.
TEST(SliderValue, StaysInItsRange) {
  Slider s;
  s.setValue(1.4f);
  EXPECT_EQ(s.value, 1.0f);
  s.setValue(-2.0f);
  EXPECT_EQ(s.value, 0.0f);
  s.setValue(0.25f);
  EXPECT_EQ(s.value, 0.25f);
}

}  // namespace

TEST_F(WidgetTest, ReturnPressesTheFocusedFieldsSubmitButton) {
  InputField& field = *obj("Name").getComponent<InputField>();
  // Return goes through the field to its submitButton, here Go, whose click runs Hit. That is why
  // the hit count shows whether a submit took place.
  auto enter = [&] { engine().frame({[&] { engine().input().pressKey(Key::Return); }, {}, {}}); };
  enter();
  EXPECT_EQ(counter().hits, 0) << "no field has focus";
  EXPECT_EQ(UiSystem::focusedField(scene()), nullptr);
  tap(640, 50);
  EXPECT_EQ(UiSystem::focusedField(scene()), &field);
  // Text and key arrive together, so the field must both take the digits and submit within the
  // same frame.
  engine().frame({[&] {
    engine().input().addText("1990");
    engine().input().pressKey(Key::Return);
  }, {}, {}});
  EXPECT_EQ(counter().hits, 1) << "typed and submitted in one frame";
  EXPECT_EQ(field.text, "1990");
  obj("Go").getComponent<Button>()->interactable = false;
  enter();
  EXPECT_EQ(counter().hits, 1) << "return does what a tap on the button would: nothing now";
  // Go is made pressable again first, so the last return can fail for one reason only, the hidden
  // field.
  obj("Go").getComponent<Button>()->interactable = true;
  obj("Name").setActive(false);
  EXPECT_EQ(UiSystem::focusedField(scene()), nullptr) << "a hidden field has no keyboard";
  enter();
  EXPECT_EQ(counter().hits, 1);
}
