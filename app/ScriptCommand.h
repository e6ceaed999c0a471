// ScriptCommand: one parsed script line, the time it is due and its
// arguments; made by Script, carried out by ScriptRunner.
#pragma once

#include <string>

#include "engine/core/Input.h"

namespace app {

struct ScriptCommand {
  enum class Kind { Tap, Hold, TapObject, Key, Click, Press, Type, Autoplay, Dump, Screenshot, Quit, Kill };

  int line = 0;
  double time = 0.0;  // engine-clock seconds
  Kind kind = Kind::Dump;
  float x = 0.0f;
  float y = 0.0f;
  float seconds = 0.0f;  // hold
  std::string name;      // object, tag, handler, file or autoplay mode
  std::string text;      // type
  engine::Key key = engine::Key::Escape;

  // Input commands run before the frame's physics and hooks; the rest
  // (dump, screenshot, quit, kill) after its removals, so they see the frame.
  bool isInput() const {
    return kind != Kind::Dump && kind != Kind::Screenshot && kind != Kind::Quit && kind != Kind::Kill;
  }
};

}  // namespace app
