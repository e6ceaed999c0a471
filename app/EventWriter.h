// EventWriter: the event stream, one JSON object a line with the engine
// clock ("t") and the event name first; flushed per line so a kill loses none.
#pragma once

#include <iosfwd>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class Clock;
}

namespace app {

class EventWriter {
 public:
  explicit EventWriter(std::ostream& out) : out_(out) {}

  // Until a clock is set, events carry t = 0.
  void setClock(const engine::Clock* clock) { clock_ = clock; }
  void write(const std::string& event, const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());
  void warning(int line, const std::string& message);

 private:
  std::ostream& out_;
  const engine::Clock* clock_ = nullptr;
};

}  // namespace app
