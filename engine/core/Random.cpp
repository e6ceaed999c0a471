// Random: a splitmix64 stream; floats come from 24 bits so that both ends of
// a range are hit exactly.
#include "engine/core/Random.h"

namespace engine {

void Random::reseed(std::uint64_t seed) { state_ = seed; }

namespace {
constexpr std::uint64_t kGamma = 0x9E3779B97F4A7C15ull;  // each draw's step of the state
}  // namespace

// The state only counts up by the step; the mixing reads it, never writes it.
void Random::skip(std::uint64_t draws) { state_ += draws * kGamma; }

std::uint32_t Random::nextU32() {
  std::uint64_t z = (state_ += kGamma);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

float Random::range(float min, float max) { return fromBits(nextU32() >> 8, min, max); }

float Random::fromBits(std::uint32_t bits24, float min, float max) {
  constexpr float kSteps = 16777215.0f;  // 2^24 - 1: u takes 0 and 1 exactly
  float u = static_cast<float>(bits24 & 0xFFFFFFu) / kSteps;
  float v = min + (max - min) * u;
  // Rounding must not leave the closed range.
  if (min <= max) return v < min ? min : (v > max ? max : v);
  return v;
}

int Random::rangeInt(int min, int max) {
  if (max <= min) return min;
  return min + static_cast<int>(nextU32() % static_cast<std::uint32_t>(max - min));
}

}  // namespace engine
