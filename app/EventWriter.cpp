// EventWriter: formats and writes one event line; broken UTF-8 in game text
// is replaced rather than failing the write.
#include "app/EventWriter.h"

#include <cerrno>
#include <cstring>
#include <ostream>

#include "engine/core/Clock.h"

namespace app {

void EventWriter::write(const std::string& event, const nlohmann::ordered_json& fields) {
  if (stopped_) return;
  nlohmann::ordered_json line;
  line["t"] = clock_ ? clock_->nowPrecise() : 0.0;
  line["event"] = event;
  for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
  // Game text may hold broken UTF-8; a bad byte must not end the stream.
  const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  if (text.size() + 1 > limit_ - written_) return cap();
  written_ += text.size() + 1;
  errno = 0;
  out_ << text << '\n';
  out_.flush();
  if (!out_) stop(errno);
}

void EventWriter::warning(int line, const std::string& message) {
  write("warning", {{"line", line}, {"message", message}});
}

void EventWriter::stop(int error) {
  stopped_ = true;
  if (!errors_) return;
  *errors_ << "zorvika: events stopped: cannot write to " << where_;
  if (error != 0) *errors_ << " (" << std::strerror(error) << ")";
  *errors_ << "; the game and its store go on without them\n";
}

void EventWriter::cap() {
  stopped_ = capped_ = true;
  if (!errors_) return;
  *errors_ << "zorvika: events stopped: " << where_ << " reached the " << limitOption_ << " cap of " << limit_
           << " bytes; the run ends here\n";
}

}  // namespace app
