// Random: the engine's seeded generator. range() draws a uniform float with
// both ends included, as the game's draws require.
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { reseed(seed); }
  void reseed(std::uint64_t seed);
  // Uniform in [min, max], both ends reachable.
  float range(float min, float max);
  // Uniform integer in [min, max).
  int rangeInt(int min, int max);
  std::uint32_t nextU32();
  // Goes on as `draws` calls of nextU32 (or range) would, at the cost of one:
  // a draw the caller makes later from a copy of state() need not be made now.
  void skip(std::uint64_t draws);
  // The whole state: reseed(state()) goes on with the same draws (replays).
  std::uint64_t state() const { return state_; }
  // The mapping range() uses: 24 random bits onto [min, max]; 0 and 2^24-1 hit the ends.
  static float fromBits(std::uint32_t bits24, float min, float max);

 private:
  std::uint64_t state_ = 0;
};

}  // namespace engine
