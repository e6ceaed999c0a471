// Window: the desktop/phone window with its OpenGL ES 3.0 context, and the
// per-frame input it collects (pointer, keys, text, size, quit).
// Knows nothing of the scene; SDL and GL stay behind the pimpl.
#pragma once

#include "engine/platform/Key.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct WindowOptions {
  int width = 1280;  // in window units (pixels unless the display scales)
  int height = 720;
  bool fullscreen = false;  // desktop fullscreen
  bool resizable = true;
  bool vsync = true;  // falls back quietly to no vsync when not supported
  // 0 = off; falls back to 0 when the config is refused. Not for a window
  // whose frame is stretched: GLES 3 cannot blit into a multisampled buffer.
  int msaaSamples = 0;
  // With no display (or no GL on it), try SDL's "offscreen" driver (EGL
  // pbuffer): rendering and screenshots work, nothing is shown. For tests.
  bool offscreenFallback = false;
  std::string title;  // the app's name, given by the app
};


// What happened since the previous pollEvents(). Positions are in drawable
// pixels with the origin at the bottom-left corner and y up.
struct WindowInput {
  bool quit = false;            // window closed (or SIGINT / app terminating)
  bool pointerHeld = false;     // left button (or finger) is down now
  bool pointerPressed = false;  // went down at least once this frame
  bool pointerReleased = false; // went up at least once this frame
  float pointerX = 0.0f;
  float pointerY = 0.0f;
  std::vector<Key> keysPressed;  // in order; key repeats included
  std::string text;              // UTF-8 typed this frame (for input fields)
  int width = 0;                 // drawable size in pixels
  int height = 0;
  bool resized = false;

  bool pressed(Key k) const;
};

// The input field that has focus, for the system's text entry (the IME's
// place on the desktop, a page input element over the field in a browser).
// The rectangle is in drawable pixels, origin bottom-left.
struct TextEntry {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  std::string text;     // what the field holds now
  bool keypad = false;  // ask for the digits keyboard
};

class Window {
 public:
  // Null with `error` set when there is no display or no GLES 3.0 context.
  static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Clears the per-frame parts of `input` (quit is sticky once set) and fills it.
  void pollEvents(WindowInput& input);
  void swap();  // offscreen: waits for the frame to be drawn

  int width() const;   // drawable pixels
  int height() const;
  bool vsync() const;
  bool setVsync(bool on);  // false when the driver refuses
  bool offscreen() const;  // running on the offscreen driver
  const std::string& driver() const;  // SDL video driver name
  // Turns OS text input (IME / on-screen keyboard) on or off; on by default.
  void setTextInput(bool on);
  // Each frame: the focused field, or null when none has focus. In a browser
  // the page's text then arrives as typed text, backspace and return keys.
  void setTextEntry(const TextEntry* entry);

  struct Impl;  // opaque: SDL window + GL context

 private:
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
