// ParticleSystem: burst emission from the engine's random stream, made when
// first drawn, and a simple ballistic update; positions are in world space.
#include "engine/render/ParticleSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

ParticleSystem::~ParticleSystem() {
  if (!attached()) return;
  scene().particlePool().forget(*this);
  // The buffer goes back to the scene for the next burst.
  if (particles_.capacity() > 0) scene().particlePool().give(std::move(particles_));
}

void ParticleSystem::onCreate() {
  if (playing()) scene().particlePool().wake(*this);
}

void ParticleSystem::play() {
  ++playCount;
  if (matchRenderer)
    for (const Transform* t = &gameObject().transform(); t; t = t->parent())
      if (auto* mr = t->gameObject().getComponent<MeshRenderer>(); mr && mr->material) {
        color = mr->material->color;
        break;
      }
  Random& rng = engine().effectsRandom();
  origin_ = gameObject().transform().position();
  madeSpeed_ = speed;
  madeFrom_ = rng.state();
  unmade_ = std::max(0, count);
  rng.skip(static_cast<std::uint64_t>(unmade_) * kDrawsPerParticle);
  particles_.clear();
  pendingTime_ = pendingSum_ = age_ = 0.0f;
  if (particles_.capacity() == 0) particles_ = scene().particlePool().take();
  particles_.reserve(static_cast<std::size_t>(unmade_));
  if (playing()) scene().particlePool().wake(*this);
}

void ParticleSystem::make() const {
  Random rng(madeFrom_);
  for (int i = 0; i < unmade_; ++i) {
    Vec3 dir{rng.range(-1, 1), rng.range(-0.2f, 1), rng.range(-1, 1)};
    particles_.push_back({origin_, dir.normalized() * madeSpeed_ * rng.range(0.5f, 1.0f), 0.0f});
  }
  unmade_ = 0;
}

void ParticleSystem::advance(float dt) {
  // A burst's particles are made together and age together, so they go
  // together, and their motion over the frames since the last draw is two
  // sums: each frame takes v -= g dt, then p += v dt, so after frames of
  // dt_i, with T_i the time up to and including frame i, v = v0 - g T and
  // p = p0 + v0 T - g S, S the sum of T_i dt_i. The particles are moved only
  // when someone looks (a draw): moving each one every frame was 8 % of a
  // headless game.
  age_ += dt;
  pendingTime_ += dt;
  pendingSum_ += pendingTime_ * dt;
  if (age_ >= lifetime) {
    unmade_ = 0;
    particles_.clear();
    pendingTime_ = pendingSum_ = age_ = 0.0f;
  }
}

const std::vector<Particle>& ParticleSystem::particles() const {
  if (unmade_ > 0) make();
  if (pendingTime_ > 0.0f) {
    const Vec3 fall{0.0f, kGravity * pendingSum_, 0.0f};
    for (Particle& p : particles_) {
      p.age += pendingTime_;
      p.position += p.velocity * pendingTime_ - fall;
      p.velocity.y -= kGravity * pendingTime_;
    }
    pendingTime_ = pendingSum_ = 0.0f;
  }
  return particles_;
}

}  // namespace engine
