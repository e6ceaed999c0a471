// Clock: a clock restored from another's state and handed its steps goes on
// with exactly the times that clock had, which a replay's re-run relies on.
#include "engine/core/Clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using engine::Clock;

TEST(Clock, ARestoredClockGoesOnWithTheSameTimes) {
  struct Case {
    const char* name;
    Clock::State start;
    std::vector<std::uint32_t> steps;  // driven: the recorded steps; virtual: one a frame
  };
  const Case cases[] = {
      {"virtual at 60 after 733 frames", {true, 60, 733, 0}, {0, 0, 0, 0, 0}},
      {"virtual at 30 from the start", {true, 30, 0, 0}, {0, 0, 0}},
      {"real, 12.345 s in", {false, 60, 700, 12'345}, {16, 17, 17, 0, 250, 16}},
      {"real, past a float's whole milliseconds", {false, 60, 1'000'000, 86'400'123}, {16, 17, 33}},
  };
  for (const Case& c : cases) {
    Clock replayed = c.start.virtualClock ? Clock::virtualClock(c.start.fps) : Clock::drivenClock();
    replayed.restore(c.start);
    // What the recording clock read: its time from frames or milliseconds, as tick() computes it.
    std::uint64_t frames = c.start.frames;
    std::int64_t millis = c.start.millis;
    float previous = replayed.now();
    for (std::uint32_t step : c.steps) {
      replayed.stepBy(step);
      replayed.tick();
      const double want = c.start.virtualClock ? double(frames) / c.start.fps : double(millis += step) / 1000.0;
      ++frames;
      EXPECT_EQ(replayed.nowPrecise(), want) << c.name;
      EXPECT_EQ(replayed.now(), static_cast<float>(want)) << c.name;
      if (!c.start.virtualClock) {
        EXPECT_EQ(replayed.deltaTime(), static_cast<float>(want) - previous) << c.name;
        EXPECT_EQ(replayed.lastStepMillis(), step) << c.name;
      }
      EXPECT_EQ(replayed.frameCount(), frames) << c.name;
      previous = replayed.now();
    }
  }
}
