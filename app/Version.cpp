// Version: the product name and version the app reports.
#include "app/Version.h"

namespace app {
const char* productName() { return "Zorvika"; }
const char* productVersion() { return ZORVIKA_VERSION; }
}  // namespace app
