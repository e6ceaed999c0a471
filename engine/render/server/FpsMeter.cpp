// FpsMeter: frames counted over a window of at least half a second, with
// the worst frame of the window.
#include "engine/render/server/FpsMeter.h"

#include <algorithm>
#include <cstdio>

namespace engine {

void FpsMeter::tick() {
  const auto now = std::chrono::steady_clock::now();
  if (lastFrame_.time_since_epoch().count() != 0) {
    const double ms = std::chrono::duration<double, std::milli>(now - lastFrame_).count();
    worstMs_ = std::max(worstMs_, ms);
    ++frames_;
  } else {
    since_ = now;
  }
  lastFrame_ = now;
  const double window = std::chrono::duration<double>(now - since_).count();
  if (window < 0.5 || frames_ == 0) return;
  fps_ = static_cast<float>(frames_ / window);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f FPS  %.1f ms  max %.1f", frames_ / window, 1000.0 * window / frames_,
                worstMs_);
  line_ = buf;
  frames_ = 0;
  worstMs_ = 0.0;
  since_ = now;
}

}  // namespace engine
