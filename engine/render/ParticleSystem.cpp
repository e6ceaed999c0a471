// ParticleSystem: burst emission from the engine's random stream and a
// simple ballistic update; positions are in world space.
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
  Vec3 origin = gameObject().transform().position();
  particles_.clear();
  if (particles_.capacity() == 0) particles_ = scene().particlePool().take();
  particles_.reserve(static_cast<std::size_t>(std::max(0, count)));
  for (int i = 0; i < count; ++i) {
    Vec3 dir{rng.range(-1, 1), rng.range(-0.2f, 1), rng.range(-1, 1)};
    particles_.push_back({origin, dir.normalized() * speed * rng.range(0.5f, 1.0f), 0.0f});
  }
  if (playing()) scene().particlePool().wake(*this);
}

void ParticleSystem::advance(float dt) {
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= 9.81f * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime; });
}

}  // namespace engine
