// Vibration: one call into the browser's vibration in the page build; a
// count alone natively, where no window system offers a buzz.
#include "engine/platform/Vibration.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

// The page's own code also runs headless under Node.js, which has no
// navigator, and a browser may lack the call or refuse it.
EM_JS(void, zorvika_vibrate, (int milliseconds), {
  if (typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function') {
    try { navigator.vibrate(milliseconds); } catch (e) {}
  }
});
#endif

namespace engine {

void Vibration::pulse(int milliseconds) {
  if (milliseconds < 1 || milliseconds > 1000) return;
  ++pulses_;
#ifdef __EMSCRIPTEN__
  zorvika_vibrate(milliseconds);
#endif
}

}  // namespace engine
