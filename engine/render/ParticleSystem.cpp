// ParticleSystem: burst emission from the engine's random stream and a
// simple ballistic update; positions are in world space.
#include "engine/render/ParticleSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {
// Buffers of removed systems: every hit ball plays a fresh copy's burst, and
// a new buffer for each was an allocation in every frame with a tap.
constexpr std::size_t kSpareBuffers = 64;
thread_local bool poolGone = false;  // systems can outlive the pool at thread exit
struct SparePool {
  std::vector<std::vector<Particle>> buffers;
  SparePool() { buffers.reserve(kSpareBuffers); }
  ~SparePool() { poolGone = true; }
};
std::vector<std::vector<Particle>>* spareBuffers() {
  if (poolGone) return nullptr;
  static thread_local SparePool pool;
  return &pool.buffers;
}
}  // namespace

ParticleSystem::~ParticleSystem() {
  if (particles_.capacity() == 0) return;
  auto* spare = spareBuffers();
  if (!spare || spare->size() >= kSpareBuffers) return;
  particles_.clear();
  spare->push_back(std::move(particles_));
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
  if (auto* spare = spareBuffers(); particles_.capacity() == 0 && spare && !spare->empty())
    particles_ = std::move(spare->back()), spare->pop_back();
  particles_.reserve(static_cast<std::size_t>(std::max(0, count)));
  for (int i = 0; i < count; ++i) {
    Vec3 dir{rng.range(-1, 1), rng.range(-0.2f, 1), rng.range(-1, 1)};
    particles_.push_back({origin, dir.normalized() * speed * rng.range(0.5f, 1.0f), 0.0f});
  }
}

void ParticleSystem::onUpdate() {
  if (particles_.empty()) return;
  float dt = engine().clock().deltaTime();
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= 9.81f * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime; });
}

}  // namespace engine
