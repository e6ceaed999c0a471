// Version: the product name and version the app reports.
// The version number comes from the build (ZORVIKA_VERSION), never from here.
#include "app/Version.h"

#include "engine/core/Engine.h"
#include "Revision.h"  // generated at every build

namespace app {
const char* productName() { return "Zorvika"; }
const char* productVersion() { return ZORVIKA_VERSION; }
const char* programName() { return "zorvika"; }
const char* buildId() { return ZORVIKA_VERSION "+" ZORVIKA_REVISION; }

void identify(engine::EngineConfig& config) {
  config.productName = productName();
  config.productVersion = productVersion();
  config.programName = programName();
  config.storeFolder = programName();
}
}  // namespace app
