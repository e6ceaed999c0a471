// Vibration: one call into the browser's vibration in the page build; a
// count alone natively, where no window system offers a buzz.
#include "engine/platform/Vibration.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

namespace engine {

void Vibration::pulse(int milliseconds) {
  if (milliseconds < 1 || milliseconds > 1000) return;
  ++pulses_;
#ifdef __EMSCRIPTEN__
  emscripten_vibrate(milliseconds);
#endif
}

}  // namespace engine
