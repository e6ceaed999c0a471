// Vibration: a buzz of a sane length is asked for and counted (the page
// passes it to the browser); lengths outside 1 to 1000 ms are refused.
#include <gtest/gtest.h>

#include "engine/platform/Vibration.h"

namespace {

TEST(Vibration, CountsTheBuzzesOfASaneLengthOnly) {
  const struct {
    int milliseconds;
    bool asked;
  } cases[] = {{18, true}, {1, true}, {1000, true}, {0, false}, {-5, false}, {1001, false}, {60000, false}};
  engine::Vibration v;
  int expected = 0;
  for (const auto& c : cases) {
    v.pulse(c.milliseconds);
    expected += c.asked;
    EXPECT_EQ(v.pulses(), expected) << c.milliseconds << " ms";
  }
}

}  // namespace
