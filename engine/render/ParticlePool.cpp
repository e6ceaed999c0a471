// ParticlePool: buffers go back empty, so a taker only fills them.
// Last in, first out: the buffer most recently in use is the one reused.
#include "engine/render/ParticlePool.h"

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

}  // namespace engine
