// BrowserStorage: hands over to web/storage.js, which owns the mount, the
// copies and the one notice on the page. Does nothing outside a browser.
#include "engine/platform/BrowserStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

const char* BrowserStorage::folder() { return "/store"; }

void BrowserStorage::sync() {
#ifdef __EMSCRIPTEN__
  EM_ASM({
    if (Module.zorvikaStorage) Module.zorvikaStorage.sync();
  });
#endif
}

}  // namespace engine
