// TestWindow: opening it, and keeping the GL driver's module names for the
// leak checker's suppressions.
#include "tests/support/TestWindow.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#endif

namespace engine {
namespace {

// Mesa unloads its driver at exit, before LeakSanitizer names the modules of
// a report; pinning it keeps those names for tests/lsan.supp to match.
void pinGlDriver() {
#if defined(__SANITIZE_ADDRESS__)
  for (const char* lib : {"dri/swrast_dri.so", "libEGL_mesa.so.0", "libEGL.so.1", "libGLX_mesa.so.0",
                          "libgbm.so.1", "libglapi.so.0"})
    dlopen((std::string("/usr/lib/x86_64-linux-gnu/") + lib).c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

}  // namespace

bool openTestWindow(TestWindow& gl, std::string& why) {
  WindowOptions wo;
  wo.vsync = false;
  wo.offscreenFallback = true;
  gl.window = Window::open(wo, why);
  if (!gl.window) return false;
  RendererOptions ro;
  ro.checkErrors = true;
  gl.renderer = Renderer::create(ro, why);
  pinGlDriver();
  return gl.renderer != nullptr;
}

}  // namespace engine
