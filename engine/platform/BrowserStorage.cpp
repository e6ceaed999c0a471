// BrowserStorage: hands over to web/storage.js, which owns the mount, the
// copies and the one notice on the page. Does nothing outside a browser.
#include "engine/platform/BrowserStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

namespace {

std::function<void()>& waitHook() {
  static std::function<void()> hook;
  return hook;
}

}  // namespace

void BrowserStorage::setWaitHook(std::function<void()> onWait) { waitHook() = std::move(onWait); }

#ifdef __EMSCRIPTEN__
bool BrowserStorage::active() { return true; }
#else
bool BrowserStorage::active() { return false; }
#endif

const char* BrowserStorage::folder() { return "/store"; }

void BrowserStorage::sync() {
#ifdef __EMSCRIPTEN__
  EM_ASM({
    if (Module.zorvikaStorage) Module.zorvikaStorage.sync();
  });
#endif
}

}  // namespace engine

#ifdef __EMSCRIPTEN__
// web/storage.js calls it when a copy fails or stalls.
extern "C" EMSCRIPTEN_KEEPALIVE void zorvika_storage_waits() {
  if (engine::waitHook()) engine::waitHook()();
}
#endif
