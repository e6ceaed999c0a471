// EventWriter: formats and writes one event line; broken UTF-8 in game text
// is replaced rather than failing the write.
#include "app/EventWriter.h"

#include <ostream>

#include "engine/core/Clock.h"

namespace app {

void EventWriter::write(const std::string& event, const nlohmann::ordered_json& fields) {
  nlohmann::ordered_json line;
  line["t"] = clock_ ? clock_->nowPrecise() : 0.0;
  line["event"] = event;
  for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
  // Game text may hold broken UTF-8; a bad byte must not end the stream.
  out_ << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  out_.flush();
}

void EventWriter::warning(int line, const std::string& message) {
  write("warning", {{"line", line}, {"message", message}});
}

}  // namespace app
