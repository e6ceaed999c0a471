// The swipe player's perception and hand: the delayed picture follows a ball
// that turns, appears or dies one reaction time late; the tremble stays in
// its disc at its bounded speed; the touch point never outruns the speed;
// the blind sweep crosses the screen at its height and comes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/tools/DelayedSight.h"
#include "game/tools/SweepHand.h"
#include "game/tools/SwipeHand.h"
#include "game/tools/Tremble.h"

using namespace game;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A ball moving along +x at 10 units a second turns to +z at t = 1 s; the
// picture is taken each frame as a person's eye would.
struct TurningBall {
  SeenBall at(double t) const {
    const float turn = 1.0f;
    if (t <= turn) return {1, {10.0f * static_cast<float>(t), 0, 0}, {10, 0, 0}};
    return {1, {10.0f, 0, 10.0f * static_cast<float>(t - turn)}, {0, 0, 10}};
  }
};

TEST(DelayedSight, ABallThatTurnsIsFollowedOneReactionTimeLate) {
  const double reaction = 0.25;
  DelayedSight sight;
  TurningBall ball;
  std::vector<SeenBall> seen(1);
  int late = 0;
  for (int f = 0; f < 120; ++f) {
    const double now = f * kFrame;
    seen[0] = ball.at(now);
    sight.record(now, seen);
    const auto believed = sight.nearest(now, reaction);
    if (now < reaction - 1e-9) {
      EXPECT_FALSE(believed) << "known before a reaction time had passed, at " << now;
      continue;
    }
    ASSERT_TRUE(believed) << "at " << now;
    const engine::Vec3 truth = ball.at(now).position;
    if (now > 1.0 && now < 1.0 + reaction - kFrame) {
      // Carried on by the motion seen before the turn.
      EXPECT_FLOAT_EQ(believed->position.z, 0.0f) << "the turn was known at " << now;
      EXPECT_GT(believed->position.x, 10.0f);
      ++late;
    } else if (now <= 1.0 || now > 1.0 + reaction + kFrame) {
      EXPECT_LT((believed->position - truth).length(), 0.01f) << "at " << now;
    }
  }
  EXPECT_GE(late, 12);
}

TEST(DelayedSight, ABallIsKnownOfAndMissedOneReactionTimeLate) {
  DelayedSight sight;
  const std::vector<SeenBall> none, one{{7, {1, 2, 3}, {0, 0, 0}}};
  for (int f = 0; f < 30; ++f) sight.record(f * kFrame, none);
  for (int f = 30; f < 60; ++f) sight.record(f * kFrame, one);  // appears at 0.5 s, gone at 1 s
  for (int f = 60; f < 90; ++f) sight.record(f * kFrame, none);
  struct Case {
    double now;
    bool known;
  };
  const Case cases[] = {{0.5, false}, {0.7, false}, {0.76, true}, {1.2, true}, {1.26, false}, {1.45, false}};
  for (const Case& c : cases) EXPECT_EQ(sight.nearest(c.now, 0.25).has_value(), c.known) << "at " << c.now;
  EXPECT_FALSE(DelayedSight{}.nearest(1.0, 0.25)) << "nothing seen yet";
}

TEST(Tremble, StaysInItsDiscAndUnderItsSpeed) {
  for (float radius : {0.0f, 1.0f, 3.0f}) {
    engine::Random random(11);
    Tremble tremble;
    tremble.reset(random, radius);
    float farthest = 0.0f, fastest = 0.0f;
    engine::Vec3 last = tremble.at(0.0);
    for (int f = 1; f < 60 * 120; ++f) {
      const engine::Vec3 p = tremble.at(f * kFrame);
      farthest = std::max(farthest, p.length());
      fastest = std::max(fastest, (p - last).length() / static_cast<float>(kFrame));
      last = p;
    }
    EXPECT_LE(farthest, radius + 1e-4f);
    EXPECT_LE(fastest, tremble.maxSpeed() + 1e-3f);
    if (radius > 0.0f) {
      EXPECT_GT(farthest, 0.4f * radius) << "it hardly trembles";
    }
  }
}

// With the hand chasing a point that jumps about, the fingertip still moves
// at most its speed from one frame to the next, tremble included.
TEST(SwipeHand, TheTouchPointNeverOutrunsItsSpeed) {
  for (const char* preset : {"weak", "average", "strong"}) {
    SwipeHand hand;
    hand.reset(5, *SwipeHand::preset(preset));
    engine::Random aims(3);
    engine::Vec3 last;
    float fastest = 0.0f, cap = 0.0f;
    for (int f = 0; f < 600; ++f) {
      hand.beginFrame(f * kFrame, 720.0f);
      const engine::Vec3 aim{aims.range(0.0f, 1280.0f), aims.range(0.0f, 720.0f), 0.0f};
      const engine::Vec3 p = hand.slide(aim);
      if (f > 0) fastest = std::max(fastest, (p - last).length());
      last = p;
      cap = hand.pixelsPerSecond() * static_cast<float>(kFrame);
    }
    EXPECT_LE(fastest, cap * 1.0001f) << preset;
    EXPECT_GT(fastest, 0.9f * cap) << preset << ": it never moved at its speed";
  }
  EXPECT_FALSE(SwipeHand::preset("expert"));
}

TEST(SweepHand, CrossesTheScreenAtItsHeightAndComesBack) {
  SweepHand sweep;
  sweep.reset({0.25f, 65.0f});  // 65 mm/s on a 65 mm tall screen: a screen height a second
  const double crossing = 1280.0 / 720.0;
  struct Case {
    double t;
    float x;
  };
  const Case cases[] = {{0.0, 0.0f}, {crossing / 2, 640.0f}, {crossing, 1280.0f}, {1.5 * crossing, 640.0f},
                        {2 * crossing, 0.0f}};
  for (const Case& c : cases) {
    const engine::Vec3 p = sweep.at(10.0 + c.t, 1280, 720);
    EXPECT_NEAR(p.x, c.x, 0.5f) << "at " << c.t;
    EXPECT_FLOAT_EQ(p.y, 180.0f);
  }
}

}  // namespace
