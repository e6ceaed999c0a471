// ParticlePool: buffers go back empty, so a taker only fills them.
// Last in, first out: the buffer most recently in use is the one reused.
#include "engine/render/ParticlePool.h"

#include <algorithm>

#include "engine/render/ParticleSystem.h"

namespace engine {

std::vector<Particle> ParticlePool::take() {
  if (spare_.empty()) return {};
  std::vector<Particle> buffer = std::move(spare_.back());
  spare_.pop_back();
  return buffer;
}

void ParticlePool::give(std::vector<Particle>&& buffer) {
  if (buffer.capacity() == 0 || spare_.size() >= kSpareBuffers) return;
  buffer.clear();
  spare_.push_back(std::move(buffer));
}

void ParticlePool::wake(ParticleSystem& system) {
  if (std::find(live_.begin(), live_.end(), &system) == live_.end()) live_.push_back(&system);
}

void ParticlePool::forget(const ParticleSystem& system) { std::erase(live_, &system); }

void ParticlePool::update(float dt) {
  for (ParticleSystem* system : live_)
    if (system->isActiveAndEnabled()) system->advance(dt);
  std::erase_if(live_, [](const ParticleSystem* system) { return !system->playing(); });
}

}  // namespace engine
