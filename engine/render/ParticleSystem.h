// ParticleSystem: a burst of small coloured quads that fly out and fade,
// played on demand (the ball-hit effect). Buffers come from the scene's pool.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/core/ComponentOf.h"
#include "engine/core/ClassBuilder.h"
#include "engine/render/ParticlePool.h"

namespace engine {

class ParticleSystem final : public ComponentOf<ParticleSystem> {
 public:
  static void describe(ClassBuilder<ParticleSystem>& b) {
    b.field("color", &ParticleSystem::color)
        .field("count", &ParticleSystem::count)
        .field("speed", &ParticleSystem::speed)
        .field("lifetime", &ParticleSystem::lifetime)
        .field("size", &ParticleSystem::size)
        .field("matchRenderer", &ParticleSystem::matchRenderer)
        .field("playCount", &ParticleSystem::playCount, Access::Private);
  }
  Color color{1.0f, 0.9f, 0.4f, 1.0f};
  int count = 24;
  float speed = 4.0f;
  float lifetime = 0.6f;
  float size = 0.25f;
  bool matchRenderer = true;  // take the colour of the nearest mesh renderer above (the ball's)
  int playCount = 0;  // how often play() ran (inspector, tests)

  ParticleSystem() = default;
  ParticleSystem(const ParticleSystem&) = default;
  ParticleSystem& operator=(const ParticleSystem&) = delete;  // as the base class: components are not assigned
  ~ParticleSystem() override;

  void play();
  bool playing() const { return unmade_ > 0 || !particles_.empty(); }
  // Brought up to the last frame when asked (the draw): see advance().
  const std::vector<Particle>& particles() const;
  // A copy of a system in flight flies on as well.
  void onCreate() override;
  // The scene's pool calls this each frame while particles are in the air.
  void advance(float dt);

 private:
  static constexpr float kGravity = 9.81f;
  static constexpr int kDrawsPerParticle = 4;  // direction x, y, z and speed
  // Makes the particles a play() left unmade, from the stream where it stood.
  void make() const;
  // A burst is made when first drawn, not at play(): a headless run never
  // draws one, and making them was most of a hit's cost. play() keeps what
  // the particles come from and moves the effects' stream on past them.
  mutable int unmade_ = 0;
  std::uint64_t madeFrom_ = 0;  // the effects' stream's state at play()
  Vec3 origin_;
  float madeSpeed_ = 0.0f;
  mutable std::vector<Particle> particles_;
  mutable float pendingTime_ = 0.0f, pendingSum_ = 0.0f;  // the frames not yet applied
  float age_ = 0.0f;  // of the burst: every particle's
};

}  // namespace engine
