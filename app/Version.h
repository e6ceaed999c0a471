// Version: the product name and version the app reports (--version).
#pragma once

namespace app {
const char* productName();
const char* productVersion();
}  // namespace app
