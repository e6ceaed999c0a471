// In-play feedback on the shipped maps, on the virtual clock: a hit's "+N"
// is up and readable wherever the ball was hit, a slide's chain grows, each
// step is named on a panel and the spawn pads warm, a ball in the last fifth
// lights its side of the screen and warns once, a win pops its panel and
// counts its coins, and "Reduce motion" stills shake, buzz and flash.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/ClassInfo.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/actors/Ball.h"
#include "game/actors/BallTable.h"
#include "game/actors/ColourTable.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/RoundEvents.h"
#include "game/hud/ChainCounter.h"
#include "game/hud/EdgeWarning.h"
#include "game/hud/HitPops.h"
#include "game/hud/SpawnGlow.h"
#include "game/hud/ViewShake.h"
#include "game/hud/WinPop.h"
#include "game/tools/BallView.h"
#include "tests/game/ShippedMap.h"

namespace {

// The window's size, and the phone page's (915 x 412 CSS pixels at ratio 2.6).
struct ScreenSize {
  int width, height;
};
constexpr ScreenSize kWindow{1280, 720}, kPhone{2379, 1071};
constexpr float kScreenMm = 65.0f;  // a phone's screen height, held in landscape
constexpr float kCapHeight = 0.7f;  // a capital's height in its font size

// Runs one shipped map with a simulated finger. It owns the engine, and the touch set here is fed
// in on each frame until it is changed. Check ok() before anything else: when the map fails to
// load there is no engine behind the other methods.
class ShippedPlay {
 public:
  ShippedPlay(int map, ScreenSize size, int reduceMotion = 0) {
    std::string error;
    engine_ = loadShippedMap(map, error);
    if (!engine_) {
      // A constructor can't use ASSERT, which returns a value-less statement from the function, so
      // the failure is recorded here and the caller stops on ok().
      ADD_FAILURE() << error;
      return;
    }
    engine_->screen().setSize(size.width, size.height);
    // The setting is stored before the first frame is run, so that frame already sees it.
    engine_->store().setInt(prefs::kReduceMotion, reduceMotion);
    frame();
  }
  bool ok() const { return engine_ != nullptr; }
  engine::Engine& e() { return *engine_; }
  GameController& game() { return *RoundEvents::of(e().scene()).controller(); }
  engine::GameObject& object(const char* name) {
    engine::GameObject* o = e().scene().find(name);
    if (!o) ADD_FAILURE() << "no " << name;
    return *o;
  }
  template <class T>
  T& get(const char* name) {
    return *object(name).getComponent<T>();
  }
  float now() { return e().clock().now(); }
  // The finger is handed over inside the input hook, so touch() has no effect until the next frame
  // runs.
  void frame() { e().frame({[this] { e().input().setTouch(down_, at_.x, at_.y); }, {}, {}}); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  void touch(bool down, engine::Vec3 at = {}) {
    down_ = down;
    // A lift keeps the last point, so the finger goes up where it was and not at the origin.
    if (down) at_ = at;
  }
  // Projects with the current screen size. A z above 0 means the point lies in front of the
  // camera, which balls() checks before it trusts x and y.
  engine::Vec3 onScreen(const engine::GameObject& o) {
    const engine::Screen& s = e().screen();
    return get<engine::Camera>("PlayCamera").worldToScreenPoint(o.transform().position(), s.width(), s.height());
  }
  // The way a live ball has come from its spawn to the player's box (0 to 1).
  float way(const engine::GameObject& ball) { return get<EdgeWarning>("Feedback").way(ball); }
  // The live balls (on screen, unless `anywhere`) whose way lies in [from, to].
  std::vector<engine::GameObject*> balls(float from, float to, bool anywhere = false) {
    // The result follows the scene's object order, so front() is just the first match, not the
    // ball nearest to the player. The layer test drops a ball that has been hit, since a hit moves
    // it to another layer.
    std::vector<engine::GameObject*> out;
    const engine::Screen& s = e().screen();
    for (const auto& o : e().scene().objects()) {
      if (BallTable::number(o->tag()) == 0 || o->layer() != BallTable::kLayer) continue;
      const engine::Vec3 p = onScreen(*o);
      const bool seen = p.z > 0 && p.x > 0 && p.y > 0 && p.x < s.width() && p.y < s.height();
      if ((seen || anywhere) && way(*o) >= from && way(*o) <= to) out.push_back(o.get());
    }
    return out;
  }
  // Frames until `done`, at most `seconds` of game; false when it never came.
  template <class F>
  bool until(F done, float seconds) {
    // The condition is tested before each frame and once more after the last, so one that already
    // holds costs no frame. 40 seconds allow 2400 frames.
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      if (done()) return true;
      frame();
    }
    return done();
  }
  // Taps a ball where it is drawn, one frame down (a slide when already down).
  void tapBall(const engine::GameObject& ball) {
    // The finger stays down afterwards. Call touch(false) to end the stroke; another tapBall
    // without it moves the same finger on to the next ball.
    touch(true, onScreen(ball));
    frame();
  }
  // The enabled "+N" texts.
  std::vector<engine::GameObject*> rewardTexts() {
    std::vector<engine::GameObject*> out;
    for (int i = 1; i <= HitPops::kSlots; ++i) {
      engine::GameObject& o = object(("PopText" + std::to_string(i)).c_str());
      if (o.getComponent<engine::Text>()->enabled()) out.push_back(&o);
    }
    return out;
  }
  // How tall a text's capitals are drawn, in millimetres of a 65 mm screen.
  float capMm(const engine::GameObject& o) {
    const float h = static_cast<float>(e().screen().height());
    // Font size times the UI scale and the object's own scale gives drawn pixels. On the 1071
    // pixel phone, 3 mm of capital is about 49 pixels, so the drawn font must be about 71 pixels
    // high.
    const float px = static_cast<float>(o.getComponent<engine::Text>()->fontSize) *
                     engine::RectTransform::uiScale(e().screen().height()) * o.transform().lossyScale().x;
    return px * kCapHeight / h * kScreenMm;
  }

 private:
  std::unique_ptr<engine::Engine> engine_;
  bool down_ = false;
  engine::Vec3 at_;
};

struct HitCase {
  int map;
  ScreenSize size;
};
constexpr HitCase kMidFieldHits[] = {{3, kWindow}, {3, kPhone}, {1, kWindow}, {1, kPhone}, {8, kPhone}};

TEST(HitPops, RewardRisesReadableFromAMidFieldHitInTheWindowAndOnThePhone) {
  for (const HitCase& c : kMidFieldHits) {
    SCOPED_TRACE("map " + std::to_string(c.map) + " at " + std::to_string(c.size.width) + "x" + std::to_string(c.size.height));
    ShippedPlay play(c.map, c.size);
    ASSERT_TRUE(play.ok());
    ASSERT_TRUE(play.until([&] { return !play.balls(0.35f, 0.65f).empty(); }, 40.0f)) << "no ball mid-field";
    engine::GameObject& ball = *play.balls(0.35f, 0.65f).front();
    // Place and colour are read before the tap, because the tap runs a frame in which the ball is
    // hit and changes.
    const engine::Vec3 where = play.onScreen(ball);
    const int colour = ball.getComponent<Ball>()->matNo;
    play.tapBall(ball);
    play.touch(false);
    // Layer 1 marks a ball that was hit; without this check a missed tap would show up only as a
    // missing text further down.
    ASSERT_EQ(ball.layer(), 1) << "the tap missed the ball";
    ASSERT_TRUE(play.get<engine::MeshRenderer>("PopBall1").enabled() || play.get<engine::MeshRenderer>("PopBall2").enabled())
        << "the ball's pop is drawn in its place";
    play.frames(9);  // past the text's pop-in, inside its hold
    const auto texts = play.rewardTexts();
    ASSERT_EQ(texts.size(), 1u);
    const engine::GameObject& text = *texts.front();
    // The reward comes from the table row of the colour noted before the hit, so a change to the
    // table needs no change here.
    EXPECT_EQ(text.getComponent<engine::Text>()->content, std::string("+").append(std::to_string(ColourTable::at(colour).reward)));
    EXPECT_GE(play.capMm(text), 3.0f);
    // The limits below are written in reference pixels; the scale turns them into pixels of the
    // window or the phone, so one set of numbers serves both.
    const float ui = engine::RectTransform::uiScale(c.size.height);
    const engine::Vec3 at = text.transform().position();
    EXPECT_LT(std::abs(at.x - where.x), 80.0f * ui) << "the text stands over the ball's place";
    EXPECT_GT(at.y, where.y) << "and rises from it";
    EXPECT_LT(at.y, c.size.height - 110.0f * ui) << "clear of the HUD's bars";
    EXPECT_FALSE(play.get<engine::MeshRenderer>("PopBall1").enabled()) << "the pop is over within 80 ms or so";
    play.frames(36);  // 0.75 s after the hit: the ball's own specks are gone
    EXPECT_TRUE(play.get<engine::ParticleSystem>("PopBurst1").playing()) << "its burst lasts longer";
    play.frames(24);
    EXPECT_TRUE(play.rewardTexts().empty()) << "gone within a second";
  }
}

// One stroke over `n` balls; the chain count's font after each hit.
std::vector<int> slide(ShippedPlay& play, int n) {
  std::vector<int> fonts;
  for (int i = 0; i < n; ++i) {
    // The balls are looked up again for each hit, since they move every frame and the one just hit
    // drops out of the list. The finger never lifts in between, so the hits form one chain.
    const auto near = play.balls(0.0f, 0.75f);
    if (near.empty()) break;
    play.tapBall(*near.front());
    // A hidden count is stored as 0, so it can't be mistaken for a font left over from an earlier
    // chain.
    fonts.push_back(play.get<engine::Text>("ChainText").enabled() ? play.get<engine::Text>("ChainText").fontSize : 0);
  }
  return fonts;
}

// The effects come and go with the player's own play: on their layer they
// hide no ball from the built-in player, so its games run as before.
TEST(HitPops, EveryEffectStandsOnTheEffectsLayer) {
  ShippedPlay play(3, kWindow);
  ASSERT_TRUE(play.ok());
  int effects = 0;
  for (const char* root : {"Feedback", "WarningCanvas", "FeedbackCanvas", "WinCanvas"}) {
    // Walks each tree with a stack of open nodes, the root included, so widgets at any depth are
    // checked.
    std::vector<const engine::Transform*> open{&play.object(root).transform()};
    while (!open.empty()) {
      const engine::Transform* t = open.back();
      open.pop_back();
      ++effects;
      EXPECT_EQ(t->gameObject().layer(), BallView::kEffectsLayer) << t->gameObject().name();
      for (const engine::Transform* c : t->children()) open.push_back(c);
    }
  }
  // Guards against an empty pass: if the trees lost their children, the layer checks alone would
  // still hold for the four roots.
  EXPECT_GT(effects, 3 * HitPops::kSlots);
}

TEST(ChainCounter, GrowsAlongOneSlideAndEndsWhenTheFingerLifts) {
  ShippedPlay play(1, kWindow);
  ASSERT_TRUE(play.ok());
  ASSERT_TRUE(play.until([&] { return play.balls(0.0f, 0.75f).size() >= 4; }, 40.0f));
  const std::vector<int> fonts = slide(play, 4);
  // slide() stops early when no ball is left, so the length must be checked before the entries are
  // read.
  ASSERT_EQ(fonts.size(), 4u);
  EXPECT_EQ(fonts[0], 0) << "one ball is no chain";
  EXPECT_GT(fonts[2], fonts[1]) << "the count grows";
  EXPECT_GT(fonts[3], fonts[2]);
  EXPECT_EQ(play.get<engine::Text>("ChainText").content, "x4");
  EXPECT_GT(play.get<ViewShake>("Feedback").amplitude(), 0.0f);
  // The slide's "+N"s are all up at once, and none covers another.
  const auto texts = play.rewardTexts();
  EXPECT_EQ(texts.size(), 4u);
  for (std::size_t i = 0; i < texts.size(); ++i)
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      const engine::Vec3 a = texts[i]->transform().position(), b = texts[j]->transform().position();
      // Two texts are clear of each other when they are far enough apart on either axis; only
      // closeness on both would make them overlap.
      EXPECT_TRUE(std::abs(a.x - b.x) >= 80.0f || std::abs(a.y - b.y) >= 45.0f) << i << " and " << j;
    }
  play.touch(false);
  play.frames(60);
  EXPECT_FALSE(play.get<engine::Text>("ChainText").enabled());
  EXPECT_EQ(play.get<ChainCounter>("ChainText").chain(), 0);
  // A new stroke counts from one again.
  ASSERT_TRUE(play.until([&] { return play.balls(0.0f, 0.75f).size() >= 2; }, 30.0f));
  // The last font slide() noted must match the visible one, which fails if the count was hidden
  // and noted as 0. A chain that had carried on from four would read "x6" here, not "x2".
  EXPECT_EQ(slide(play, 2).back(), play.get<engine::Text>("ChainText").fontSize);
  EXPECT_EQ(play.get<engine::Text>("ChainText").content, "x2");
  // A finger left resting on the glass, hitting nothing, ends its stroke too.
  play.touch(true, {5.0f, 5.0f, 0.0f});
  play.frames(90);
  EXPECT_FALSE(play.get<engine::Text>("ChainText").enabled());
  EXPECT_EQ(play.get<ChainCounter>("ChainText").chain(), 0);
}

TEST(ReduceMotion, StillsShakeBuzzAndFlashButKeepsTheCounts) {
  for (const int reduced : {0, 1}) {
    SCOPED_TRACE(reduced ? "reduced" : "full motion");
    ShippedPlay play(1, kWindow, reduced);
    ASSERT_TRUE(play.ok());
    ASSERT_TRUE(play.until([&] { return play.balls(0.0f, 0.75f).size() >= 3; }, 40.0f));
    // The pulse counter runs on from the start of the engine, so the hits are measured as a
    // difference.
    const int pulses = play.e().vibration().pulses();
    // Ring and shake may show on some frames only, and a shake can pass through zero, so both
    // flags collect over all the frames looked at.
    bool ring = false, shook = false;
    for (int i = 0; i < 3; ++i) {
      const auto near = play.balls(0.0f, 0.75f);
      ASSERT_FALSE(near.empty());
      play.tapBall(*near.front());
      for (int r = 1; r <= HitPops::kSlots; ++r)
        ring = ring || play.get<engine::Image>(("PopRing" + std::to_string(r)).c_str()).enabled();
      const engine::Vec3 shake = play.get<engine::Camera>("PlayCamera").shake;
      shook = shook || shake.x != 0.0f || shake.y != 0.0f;
    }
    // One more frame gives a shake started by the last hit the chance to reach the camera.
    play.frame();
    const engine::Vec3 shake = play.get<engine::Camera>("PlayCamera").shake;
    shook = shook || shake.x != 0.0f || shake.y != 0.0f;
    EXPECT_EQ(ring, !reduced) << "the flash round a hit";
    EXPECT_EQ(shook, !reduced) << "the view's shake";
    EXPECT_EQ(play.e().vibration().pulses() - pulses, reduced ? 0 : 3) << "one buzz a hit";
    EXPECT_EQ(play.get<engine::Text>("ChainText").content, "x3") << "the count shows either way";
    EXPECT_FALSE(play.rewardTexts().empty());
  }
}

TEST(StepBanner, NamesTheStepOnAPanelAndThePadsWarm) {
  ShippedPlay play(3, kPhone);
  ASSERT_TRUE(play.ok());
  // A copy, not a reference: the material's colour changes as the steps go up, and the starting
  // colour is needed for the comparison at the end.
  const engine::Color cold = play.e().scene().material("spawn-glow")->color;
  // Moving the start back 105.5 seconds puts the round half a second into its seventh step of 15
  // seconds. The half second keeps rounding from landing it in the sixth, and the frames run below
  // stay far from the eighth.
  play.game().round().start = play.now() - 15.0f * 7 - 0.5f;
  play.frames(8);  // the ramp takes one step a frame
  ASSERT_EQ(play.game().round().step, 7);
  // Text and panel are held by reference, so the checks after later frames read their current
  // state.
  const auto& text = play.get<engine::Text>("StepBannerText");
  const auto& panel = play.get<engine::Image>("StepBanner");
  EXPECT_EQ(text.content, "STEP 7");
  EXPECT_TRUE(text.enabled() && panel.enabled());
  EXPECT_TRUE(text.outline);
  EXPECT_GE(panel.color.a, 0.9f) << "an opaque panel under the words, whatever the ground";
  const float h = static_cast<float>(kPhone.height);
  const engine::ScreenRect words = play.get<engine::RectTransform>("StepBannerText").rect(kPhone.height);
  const engine::ScreenRect under = play.get<engine::RectTransform>("StepBanner").rect(kPhone.height);
  // The middle of the words must fall inside the panel. Screen y grows upward, so y + h below is
  // the panel's upper edge.
  EXPECT_TRUE(under.contains(words.x + words.w / 2, words.y + words.h / 2));
  EXPECT_LT(under.y + under.h, h - 100.0f * engine::RectTransform::uiScale(kPhone.height)) << "under the HUD's bars";
  play.frames(30);
  EXPECT_GE(text.color.a, 0.99f) << "held long enough to read";
  play.frames(120);
  EXPECT_FALSE(text.enabled() || panel.enabled());
  const engine::Color hot = play.e().scene().material("spawn-glow")->color;
  EXPECT_GT(hot.r + hot.g + hot.b, cold.r + cold.g + cold.b + 0.5f) << "the pads glow hotter";
}

TEST(SpawnGlow, EveryStepIsLighterThanTheOneBefore) {
  // Brightness is a weighted sum in which green counts most and blue least, so a step may lose in
  // one channel as long as the whole gets lighter. Step 0, the colour before the ramp, is the
  // first one compared.
  auto light = [](const engine::Color& c) { return 0.30f * c.r + 0.59f * c.g + 0.11f * c.b; };
  for (int step = 1; step <= RampTable::kSteps; ++step)
    EXPECT_GT(light(SpawnGlow::colourAt(step)), light(SpawnGlow::colourAt(step - 1))) << "step " << step;
}

// The way is the share of the spawn distance already covered: from 100 to 20 gives 0.8. Nearness
// stretches the last fifth to 0..1, so 0.9 gives 0.5, and is -1 before it, which keeps "not near"
// apart from the 0 at its start. A ball farther out than its spawn gives a negative way, and a
// spawn distance of 0 counts as arrived.
TEST(EdgeWarning, WayAndNearnessMeasuredFromThePlayersBox) {
  const struct {
    float spawn, ball, way, nearness;
  } ways[] = {{100, 100, 0.0f, -1.0f}, {100, 50, 0.5f, -1.0f}, {100, 20, 0.8f, 0.0f}, {100, 10, 0.9f, 0.5f},
              {100, 0, 1.0f, 1.0f},    {100, 120, -0.2f, -1.0f}, {0, 5, 1.0f, 1.0f}};
  for (const auto& c : ways) {
    EXPECT_NEAR(EdgeWarning::way(c.spawn, c.ball), c.way, 1e-5f) << c.ball;
    EXPECT_NEAR(EdgeWarning::nearness(EdgeWarning::way(c.spawn, c.ball)), c.nearness, 1e-5f) << c.ball;
  }
  // A box 40 wide, 2 deep, turned a quarter about y and standing at x = 10.
  const engine::Mat4 toWorld = engine::Mat4::trs({10, 0, 0}, engine::Quat::euler({0, 90, 0}), {1, 1, 1});
  // The quarter turn lays the 40 long side along world z, so the box reaches 20 to either side
  // there and 1 along x and y. A point at z = 19 is inside and has distance 0, z = 25 is 5 off the
  // end, x = 13 is 3 - 1 = 2 off the side, and y = 7 is 6 above.
  const engine::Mat4 toLocal = toWorld.inverse();
  const struct {
    engine::Vec3 p;
    float distance;
  } boxes[] = {{{10, 0, 0}, 0.0f}, {{10, 0, 19}, 0.0f}, {{13, 0, 5}, 2.0f}, {{10, 0, 25}, 5.0f}, {{10, 7, 0}, 6.0f}};
  for (const auto& c : boxes)
    EXPECT_NEAR(EdgeWarning::toBox(toLocal, toWorld, {40, 2, 2}, c.p), c.distance, 1e-4f) << c.p.x << " " << c.p.z;
}

TEST(EdgeWarning, GlowsWhileABallIsInTheLastFifthGrowsAndWarnsOnce) {
  for (const int map : {3, 1, 6}) {
    SCOPED_TRACE("map " + std::to_string(map));
    ShippedPlay play(map, kWindow);
    ASSERT_TRUE(play.ok());
    const auto& warning = play.get<engine::AudioSource>("Feedback");
    EXPECT_LT(play.get<engine::Canvas>("WarningCanvas").order, play.get<engine::Canvas>("HUD").order)
        << "the glow lies under the HUD and never tints the coins";
    // The strongest of the three glows; a disabled one counts as 0 whatever alpha it still holds.
    auto level = [&] {
      float l = 0;
      for (const char* g : {"EdgeGlowLeft", "EdgeGlowRight", "EdgeGlowBottom"}) {
        const auto& image = play.get<engine::Image>(g);
        if (image.enabled()) l = std::max(l, image.color.a);
      }
      return l;
    };
    std::vector<float> levels;
    // No touch is made, so a ball gets through and the offer comes. The condition also does the
    // checking: it runs before each frame and compares the glow with the balls as that frame left
    // them.
    const bool lost = play.until(
        [&] {
          // The offer is tested first, so the glow isn't checked against the balls once the game
          // has stopped for it.
          if (play.game().IsContinueOffered()) return true;
          // Off-screen balls count here, since the warning concerns the way covered and not what
          // the camera sees. The upper bound of 2 lies well above 1, the way at the box itself.
          const bool near = !play.balls(EdgeWarning::kLastFifth, 2.0f, true).empty();
          EXPECT_EQ(level() > 0.0f, near) << "at " << play.now();
          if (near) levels.push_back(level());
          return false;
        },
        60.0f);
    ASSERT_TRUE(lost);
    // With fewer entries the comparison of first and last would say little about growth.
    ASSERT_GE(levels.size(), 3u);
    EXPECT_GT(levels.back(), levels.front()) << "the glow grows as the ball nears";
    EXPECT_EQ(warning.playCount, 1) << "one warning for the ball that ended the game";
    play.frame();
    EXPECT_EQ(level(), 0.0f) << "the offer stands on its own";
  }
}

TEST(WinPop, PanelPopsInAboveItsDimCoinsCountUpStarsFlyInFront) {
  ShippedPlay play(3, kPhone);
  ASSERT_TRUE(play.ok());
  // The resting place is copied before the win, while the panel's pop-in hasn't yet touched the
  // widgets.
  const engine::Vec3 base = play.get<engine::RectTransform>("SuccessText").anchoredPosition;
  play.game().round().earned = 240;
  const engine::FieldInfo* create = play.game().classInfo()->field("enemyCreate");
  // The field is reached by name through the class info; the assertion stops the test if that name
  // is gone or refuses the value.
  ASSERT_TRUE(create && create->set(play.game(), engine::FieldValue{false}));
  // Moving the start back 190 seconds puts the round past its winning time, so the next frame
  // brings the win without playing it.
  play.game().round().start = play.now() - 190.0f;
  play.frame();
  ASSERT_TRUE(play.get<engine::Image>("SuccessDialog").enabled());
  EXPECT_LT(play.object("SuccessDialog").transform().lossyScale().x, 0.9f) << "the panel starts small";
  // lossyScale includes the parents' scale, so an exact 1 shows that the dim isn't carried along
  // by the shrinking panel.
  EXPECT_EQ(play.object("SuccessDim").transform().lossyScale().x, 1.0f) << "the dim does not pop";
  const int first = std::stoi(play.get<engine::Text>("SuccessCoinsText").content);
  EXPECT_LT(first, 240);
  int stars = 0;
  // Adds 1 for each enabled star, so the sum equals kStars only when none is missing.
  for (int i = 1; i <= WinPop::kStars; ++i) stars += play.get<engine::Image>(("Confetti" + std::to_string(i)).c_str()).enabled();
  EXPECT_EQ(stars, WinPop::kStars);
  EXPECT_GT(play.get<engine::Canvas>("WinCanvas").order, play.get<engine::Canvas>("Dialogs").order)
      << "the stars are drawn in front of the dim";
  play.frames(15);  // 0.25 s
  EXPECT_EQ(play.object("SuccessDialog").transform().lossyScale().x, 1.0f);
  EXPECT_EQ(play.get<engine::RectTransform>("SuccessText").anchoredPosition, base) << "every widget back in place";
  // Caught a quarter of a second on, the count must lie strictly between its first value and 240.
  // The 60 frames after it let it finish.
  const int mid = std::stoi(play.get<engine::Text>("SuccessCoinsText").content);
  EXPECT_GT(mid, first);
  EXPECT_LT(mid, 240) << "still counting";
  play.frames(60);
  EXPECT_EQ(play.get<engine::Text>("SuccessCoinsText").content, "240");
}

// Half a second in, 375 of 500 coins are counted. Past the end the full number stays, as at 9
// seconds, and a game without coins shows 0 throughout.
TEST(WinPop, CountedCoinsRiseFromNothingToTheGamesCoins) {
  const struct {
    int coins;
    float age;
    int shown;
  } cases[] = {{500, 0.0f, 0}, {500, 0.5f, 375}, {500, WinPop::kCountSeconds, 500}, {500, 9.0f, 500}, {0, 0.5f, 0}, {7, 0.99f, 7}};
  for (const auto& c : cases) EXPECT_EQ(WinPop::countedCoins(c.coins, c.age), c.shown) << c.coins << " at " << c.age;
}

}  // namespace
