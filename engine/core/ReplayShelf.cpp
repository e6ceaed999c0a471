// ReplayShelf: keeps only the latest record; listeners copy what they need.
#include "engine/core/ReplayShelf.h"

namespace engine {

void ReplayShelf::finished(std::string bytes) {
  last_ = std::move(bytes);
  for (auto& listener : listeners_) listener(last_);
}

}  // namespace engine
