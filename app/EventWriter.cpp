// EventWriter: formats and writes one event line; broken UTF-8 in game text
// is replaced rather than failing the write.
#include "app/EventWriter.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <ostream>

#include "engine/core/Clock.h"

namespace app {

namespace {

EventWriter* terminating = nullptr;  // the writer flushOnTerminate() named
std::terminate_handler previousHandler = nullptr;

// Not a signal handler: std::terminate runs on the failing thread, where
// the stream may still be written.
[[noreturn]] void flushThenTerminate() {
  if (EventWriter* w = terminating) {
    terminating = nullptr;  // a second failure inside flush() must not loop
    w->flush();
  }
  if (previousHandler) previousHandler();
  std::abort();
}

}  // namespace

EventWriter::~EventWriter() {
  if (terminating == this) {
    terminating = nullptr;
    std::set_terminate(previousHandler);
  }
  flush();
}

void EventWriter::flushOnTerminate() {
  if (!terminating) previousHandler = std::set_terminate(flushThenTerminate);
  terminating = this;
}

void EventWriter::write(const std::string& event, const nlohmann::ordered_json& fields) {
  if (stopped_) return;
  // Game text may hold broken UTF-8; a bad byte must not end the stream.
  constexpr auto kReplace = nlohmann::ordered_json::error_handler_t::replace;
  const double t = clock_ ? clock_->nowPrecise() : 0.0;
  std::string text;
  if (fields.is_object() && !fields.contains("t") && !fields.contains("event")) {
    // The same text as the line built as one object, without copying every
    // field into it first (a store write at every hit made this a tenth of
    // a headless game's own work).
    text = "{\"t\":" + nlohmann::ordered_json(t).dump() + ",\"event\":" +
           nlohmann::ordered_json(event).dump(-1, ' ', false, kReplace);
    if (!fields.empty()) {
      const std::string rest = fields.dump(-1, ' ', false, kReplace);
      text.append(",").append(rest, 1, std::string::npos);
    } else {
      text += "}";
    }
  } else {
    nlohmann::ordered_json line;
    line["t"] = t;
    line["event"] = event;
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    text = line.dump(-1, ' ', false, kReplace);
  }
  if (text.size() + 1 > limit_ - written_) return cap();
  written_ += text.size() + 1;
  pending_.append(text).push_back('\n');
}

void EventWriter::flush() {
  reportWaits_ = false;
  if (pending_.empty()) return;
  if (broken_) {
    pending_.clear();
    return;
  }
  errno = 0;
  out_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
  out_.flush();
  pending_.clear();  // keeps its room: a frame's lines allocate nothing once warm
  if (!out_) {
    broken_ = true;
    if (!stopped_) stop(errno);
  }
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
