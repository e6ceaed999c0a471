// ParticlePool: a scene's particle systems in flight and its spare particle
// buffers, left by removed systems for the next burst. Owned by the Scene.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/Vec3.h"

namespace engine {

class ParticleSystem;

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

  ParticlePool() {
    spare_.reserve(kSpareBuffers);
    live_.reserve(kSpareBuffers);
  }
  // An empty buffer with room, or an empty one without when none is spare.
  std::vector<Particle> take();
  // Keeps `buffer`'s room (up to kSpareBuffers buffers); the rest is freed.
  void give(std::vector<Particle>&& buffer);

  // Only systems with particles in the air are moved each frame: a ball's
  // idle burst on every ball, called and returning at once, was 4 % of a game.
  void wake(ParticleSystem& system);
  void forget(const ParticleSystem& system);
  // Moves every live system's particles on by `dt` (skipping those inactive
  // or disabled, which hold theirs), dropping the systems that emptied.
  void update(float dt);
  std::size_t liveCount() const { return live_.size(); }

 private:
  std::vector<std::vector<Particle>> spare_;
  std::vector<ParticleSystem*> live_;  // in the order they first played
};

}  // namespace engine
