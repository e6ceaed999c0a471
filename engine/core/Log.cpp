// Log: keeps every line and hands it to the sinks, on the main thread only.
// Lines written on other threads wait until the main thread writes or delivers.
#include "engine/core/Log.h"

namespace engine {

void Log::write(const std::string& line) {
  if (std::this_thread::get_id() != owner_) {
    std::lock_guard lock(mutex_);
    pending_.push_back(line);
    return;
  }
  deliverPending();
  publish(line);
}

void Log::deliverPending() {
  std::vector<std::string> lines;
  {
    std::lock_guard lock(mutex_);
    lines.swap(pending_);
  }
  for (const auto& line : lines) publish(line);
}

void Log::publish(const std::string& line) {
  lines_.push_back(line);
  for (auto& sink : sinks_) sink(line);
}

}  // namespace engine
