// UiActions: a button pressed or a field typed into by name, as a script's
// click, press and type do and a replay's re-run does them again.
#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace app {

class UiActions {
 public:
  // Each returns what stopped it ("no object named 'X'"), or "" once done.
  static std::string click(engine::Engine& engine, const std::string& object);
  static std::string press(engine::Engine& engine, const std::string& handler);
  static std::string type(engine::Engine& engine, const std::string& object, const std::string& text);
};

}  // namespace app
