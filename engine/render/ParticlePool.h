// ParticlePool: a scene's spare particle buffers, left by removed systems for
// the next burst; and the particle they hold. Owned by the Scene.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/Vec3.h"

namespace engine {

struct Particle {
  Vec3 position;
  Vec3 velocity;
  float age = 0.0f;
};

class ParticlePool {
 public:
  // Every hit ball plays a fresh copy's burst, and a new buffer for each was
  // an allocation in every frame with a tap.
  static constexpr std::size_t kSpareBuffers = 64;

  ParticlePool() { spare_.reserve(kSpareBuffers); }
  // An empty buffer with room, or an empty one without when none is spare.
  std::vector<Particle> take();
  // Keeps `buffer`'s room (up to kSpareBuffers buffers); the rest is freed.
  void give(std::vector<Particle>&& buffer);

 private:
  std::vector<std::vector<Particle>> spare_;
};

}  // namespace engine
