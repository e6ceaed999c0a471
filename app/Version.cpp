// Version: the product name and version the app reports.
// The version number comes from the build (ZORVIKA_VERSION), never from here.
#include "app/Version.h"

#include "engine/core/Engine.h"
#include "Revision.h"  // generated at every build

namespace app {
const char* productName() { return "Zorvika"; }
const char* productVersion() { return ZORVIKA_VERSION; }
const char* programName() { return "zorvika"; }
// The page's build simulates with another compiler's maths (and a scalar
// physics library): its replays name it, and only its own code re-runs them.
#ifdef __EMSCRIPTEN__
const char* buildId() { return ZORVIKA_VERSION "+" ZORVIKA_REVISION " web"; }
#else
const char* buildId() { return ZORVIKA_VERSION "+" ZORVIKA_REVISION; }
#endif

void identify(engine::EngineConfig& config) {
  config.productName = productName();
  config.productVersion = productVersion();
  config.programName = programName();
  config.storeFolder = programName();
}
}  // namespace app
