// TestWindow: a real 1280x720 window with a renderer for the window tests
// (Xvfb, or SDL's offscreen EGL driver without a display).
#pragma once

#include <memory>
#include <string>

#include "engine/platform/Window.h"
#include "engine/render/server/Renderer.h"

namespace engine {

struct TestWindow {
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;  // counts GL errors (RendererOptions::checkErrors)
};

// Opens the window and its renderer, or says why not.
bool openTestWindow(TestWindow& gl, std::string& why);

}  // namespace engine
