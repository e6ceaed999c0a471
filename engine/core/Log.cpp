// Log: keeps every line and hands it to the sinks.
#include "engine/core/Log.h"

namespace engine {

void Log::write(const std::string& line) {
  lines_.push_back(line);
  for (auto& sink : sinks_) sink(line);
}

}  // namespace engine
