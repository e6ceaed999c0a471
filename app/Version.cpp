// Version: the product name and version the app reports.
// The version number comes from the build (ZORVIKA_VERSION), never from here.
#include "app/Version.h"

namespace app {
const char* productName() { return "Zorvika"; }
const char* productVersion() { return ZORVIKA_VERSION; }
}  // namespace app
