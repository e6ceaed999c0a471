// Window: SDL2 window + OpenGL ES 3.0 context, event polling into WindowInput.
// In a browser the window is the page's canvas (sized by the page, in device
// pixels) and the browser's back gesture is the back key.
#include "engine/platform/Window.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <string_view>
#include <utility>

namespace engine {

bool WindowInput::pressed(Key k) const {
  return std::find(keysPressed.begin(), keysPressed.end(), k) != keysPressed.end();
}

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool videoInit = false;
  bool vsync = false;
  bool offscreen = false;
  bool held = false;
  float pointerX = 0.0f;
  float pointerY = 0.0f;
  std::string driver;
  bool entryShown = false;
  SDL_Rect entryRect{};

  ~Impl() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

namespace {

// Tries to create the window and a GLES 3.0 context with `samples` MSAA.
bool createWindowAndContext(Window::Impl& impl, const WindowOptions& o, int samples,
                            std::string& error) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  int w = std::max(1, o.width);
  int h = std::max(1, o.height);
  // A full-screen window made at the windowed size can keep that size on a
  // screen without a window manager while its drawable reports the screen's,
  // and the frame lands cropped in a corner: make it the screen's size at once.
  SDL_DisplayMode desktop;
  if (o.fullscreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
    w = desktop.w;
    h = desktop.h;
  }
  impl.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 w, h, flags);
  if (!impl.window) {
    error = std::string("SDL_CreateWindow: ") + SDL_GetError();
    return false;
  }
  impl.context = SDL_GL_CreateContext(impl.window);
  int major = 0;
  int profile = 0;
  if (impl.context) {
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
  }
  if (!impl.context || major < 3 || profile != SDL_GL_CONTEXT_PROFILE_ES) {
    error = impl.context ? std::string("no OpenGL ES 3.0 context")
                         : std::string("SDL_GL_CreateContext: ") + SDL_GetError();
    if (impl.context) SDL_GL_DeleteContext(impl.context);
    SDL_DestroyWindow(impl.window);
    impl.context = nullptr;
    impl.window = nullptr;
    return false;
  }
  return true;
}

// Initialises SDL video on the default driver (or `forced`), then the window.
bool tryDriver(Window::Impl& impl, const WindowOptions& o, const char* forced, std::string& error) {
  if (forced) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, forced, SDL_HINT_OVERRIDE);
  bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (forced) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (!ok) {
    error = std::string("SDL video: ") + SDL_GetError();
    return false;
  }
  impl.videoInit = true;
  const char* name = SDL_GetCurrentVideoDriver();
  impl.driver = name ? name : "";
  bool created = createWindowAndContext(impl, o, o.msaaSamples, error);
  if (!created && o.msaaSamples > 0) created = createWindowAndContext(impl, o, 0, error);
  if (!created) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    impl.videoInit = false;
    error += " (video driver " + impl.driver + ")";
  }
  return created;
}

void mapKey(SDL_Keycode sym, std::vector<Key>& out) {
  switch (sym) {
    case SDLK_ESCAPE: out.push_back(Key::Escape); break;
    case SDLK_AC_BACK: out.push_back(Key::Escape); break;  // Android back button
    case SDLK_F3: out.push_back(Key::F3); break;
    case SDLK_BACKSPACE: out.push_back(Key::Backspace); break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: out.push_back(Key::Return); break;
    case SDLK_TAB: out.push_back(Key::Tab); break;
    case SDLK_LEFT: out.push_back(Key::Left); break;
    case SDLK_RIGHT: out.push_back(Key::Right); break;
    case SDLK_UP: out.push_back(Key::Up); break;
    case SDLK_DOWN: out.push_back(Key::Down); break;
    case SDLK_DELETE: out.push_back(Key::Delete); break;
    case SDLK_SPACE: out.push_back(Key::Space); break;
    default: break;
  }
}

#ifdef __EMSCRIPTEN__
// Keeps one history entry of our own on top, so the back gesture stays on the
// page and is counted instead.
void trapBackGesture() {
  EM_ASM({
    Module.zorvikaBacks = 0;
    history.pushState({zorvika : 1}, "");
    window.addEventListener('popstate', function() {
      Module.zorvikaBacks++;
      history.pushState({zorvika : 1}, "");
    });
  });
}

void takeBackGestures(std::vector<Key>& out) {
  int n = EM_ASM_INT({
    var n = Module.zorvikaBacks | 0;
    Module.zorvikaBacks = 0;
    return n;
  });
  for (int i = 0; i < n; ++i) out.push_back(Key::Escape);
}

// The page's input element (engine/platform/web/text_entry.js) stands in for
// the keyboard: what it took since the last frame comes as a backspace at
// most, then text, then a return, each marked by its control character.
void takePageText(WindowInput& in) {
  char chunk[512];
  const int n = EM_ASM_INT({
    var s = Module.zorvikaTextEntry ? Module.zorvikaTextEntry.take($1 / 4 | 0) : "";
    return s ? stringToUTF8(s, $0, $1) : 0;
  }, chunk, static_cast<int>(sizeof chunk));
  std::string_view text(chunk, static_cast<std::size_t>(std::max(0, n)));
  if (!text.empty() && text.front() == '\b') {
    in.keysPressed.push_back(Key::Backspace);
    text.remove_prefix(1);
  }
  const bool enter = !text.empty() && text.back() == '\r';
  if (enter) text.remove_suffix(1);
  in.text.append(text);
  if (enter) in.keysPressed.push_back(Key::Return);
}
#endif

}  // namespace

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string& error) {
  auto impl = std::make_unique<Impl>();
  error.clear();
  // With nothing to show on, go straight to the fallback (trying X11 and
  // Wayland first only prints noise).
#ifdef __EMSCRIPTEN__
  const bool noDisplay = false;  // the page's canvas
#else
  const bool noDisplay = !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") &&
                         !SDL_getenv("SDL_VIDEODRIVER");
#endif
  bool ok = false;
  if (noDisplay) {
    // Without the fallback SDL would try other drivers (console, offscreen)
    // and "succeed" with a window nobody can see.
    error = "no DISPLAY or WAYLAND_DISPLAY";
    if (!options.offscreenFallback) return nullptr;
  } else {
    ok = tryDriver(*impl, options, nullptr, error);
  }
  if (!ok && options.offscreenFallback) {
    std::string first = error;
    ok = tryDriver(*impl, options, "offscreen", error);
    if (!ok) error = first + "; offscreen: " + error;
    impl->offscreen = ok;
  }
  if (!ok) return nullptr;
  if (impl->driver == "offscreen") impl->offscreen = true;
  SDL_GL_MakeCurrent(impl->window, impl->context);
#ifdef __EMSCRIPTEN__
  impl->vsync = true;  // the browser's animation frames pace the loop
  trapBackGesture();
#else
  if (options.vsync) {
    impl->vsync = SDL_GL_SetSwapInterval(1) == 0;
  } else {
    SDL_GL_SetSwapInterval(0);
  }
#endif
  SDL_StartTextInput();
  error.clear();
  return std::unique_ptr<Window>(new Window(std::move(impl)));
}

void Window::pollEvents(WindowInput& in) {
  in.pointerPressed = false;
  in.pointerReleased = false;
  in.keysPressed.clear();
  in.text.clear();
  in.resized = false;

  int winW = 1, winH = 1, drawW = 1, drawH = 1;
  SDL_GetWindowSize(impl_->window, &winW, &winH);
  SDL_GL_GetDrawableSize(impl_->window, &drawW, &drawH);
  if (drawW <= 0 || drawH <= 0) {
    drawW = winW;
    drawH = winH;
  }
  float sx = winW > 0 ? float(drawW) / float(winW) : 1.0f;
  float sy = winH > 0 ? float(drawH) / float(winH) : 1.0f;
  auto setPointer = [&](int x, int y) {
    impl_->pointerX = (float(x) + 0.5f) * sx;
    impl_->pointerY = float(drawH) - (float(y) + 0.5f) * sy;
  };

  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING: in.quit = true; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) in.quit = true;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) in.resized = true;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && impl_->held) {
          impl_->held = false;
          in.pointerReleased = true;
        }
        break;
      case SDL_MOUSEMOTION: setPointer(e.motion.x, e.motion.y); break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) {
          setPointer(e.button.x, e.button.y);
          impl_->held = true;
          in.pointerPressed = true;
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) {
          setPointer(e.button.x, e.button.y);
          impl_->held = false;
          in.pointerReleased = true;
        }
        break;
      case SDL_KEYDOWN: mapKey(e.key.keysym.sym, in.keysPressed); break;
      case SDL_TEXTINPUT: in.text += e.text.text; break;
      default: break;
    }
  }
#ifdef __EMSCRIPTEN__
  takeBackGestures(in.keysPressed);
  takePageText(in);
#endif
  // The size may have changed while events were handled.
  SDL_GetWindowSize(impl_->window, &winW, &winH);
  SDL_GL_GetDrawableSize(impl_->window, &drawW, &drawH);
  if (drawW <= 0 || drawH <= 0) {
    drawW = winW;
    drawH = winH;
  }
  if (in.width != drawW || in.height != drawH) in.resized = in.resized || in.width != 0;
  in.width = drawW;
  in.height = drawH;
  in.pointerHeld = impl_->held;
  in.pointerX = impl_->pointerX;
  in.pointerY = impl_->pointerY;
}

void Window::swap() {
  SDL_GL_SwapWindow(impl_->window);
  // An offscreen pbuffer's swap does nothing: wait for the frame instead, so
  // frames do not pile up unrendered and frame times mean something.
  if (impl_->offscreen) glFinish();
}

int Window::width() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  if (w <= 0) SDL_GetWindowSize(impl_->window, &w, &h);
  return w;
}

int Window::height() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  if (h <= 0) SDL_GetWindowSize(impl_->window, &w, &h);
  return h;
}

bool Window::vsync() const { return impl_->vsync; }

bool Window::setVsync(bool on) {
  bool ok = SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
  impl_->vsync = on && ok;
  return ok;
}

bool Window::offscreen() const { return impl_->offscreen; }
const std::string& Window::driver() const { return impl_->driver; }

void Window::setTextInput(bool on) {
  if (on)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

void Window::setTextEntry(const TextEntry* entry) {
#ifdef __EMSCRIPTEN__
  if (entry) {
    EM_ASM({ if (Module.zorvikaTextEntry) Module.zorvikaTextEntry.show($0, $1, $2, $3, UTF8ToString($4), $5); },
           entry->x, entry->y, entry->width, entry->height, entry->text.c_str(), entry->keypad ? 1 : 0);
  } else if (impl_->entryShown) {
    EM_ASM({ if (Module.zorvikaTextEntry) Module.zorvikaTextEntry.hide(); });
  }
  impl_->entryShown = entry != nullptr;
#else
  // Typed input stays on; the rectangle only places the IME's window.
  impl_->entryShown = entry != nullptr;
  if (!entry) return;
  int winW = 1, winH = 1, drawW = 1, drawH = 1;
  SDL_GetWindowSize(impl_->window, &winW, &winH);
  SDL_GL_GetDrawableSize(impl_->window, &drawW, &drawH);
  const float sx = drawW > 0 ? float(winW) / float(drawW) : 1.0f;
  const float sy = drawH > 0 ? float(winH) / float(drawH) : 1.0f;
  SDL_Rect r{int(entry->x * sx), int((float(drawH) - entry->y - entry->height) * sy), int(entry->width * sx),
             int(entry->height * sy)};
  if (r.x == impl_->entryRect.x && r.y == impl_->entryRect.y && r.w == impl_->entryRect.w && r.h == impl_->entryRect.h)
    return;
  impl_->entryRect = r;
  SDL_SetTextInputRect(&r);
#endif
}

}  // namespace engine
