// Version: the product name and version the app reports (--version).
// One place so the menu's title and --version never disagree.
#pragma once

namespace app {
const char* productName();
const char* productVersion();
}  // namespace app
