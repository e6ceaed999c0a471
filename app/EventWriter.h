// EventWriter: the event stream, one JSON object a line with the engine
// clock ("t") and the event name first; lines wait for flush() (once a frame).
#pragma once

#include <cstdint>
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
  ~EventWriter();
  EventWriter(const EventWriter&) = delete;
  EventWriter& operator=(const EventWriter&) = delete;
  // A write that fails (full disk, a reader gone) stops the stream with one
  // line on `errors` naming `where`; the game goes on without events.
  EventWriter(std::ostream& out, std::ostream& errors, std::string where)
      : out_(out), errors_(&errors), where_(std::move(where)) {}

  // Until a clock is set, events carry t = 0.
  void setClock(const engine::Clock* clock) { clock_ = clock; }
  void write(const std::string& event, const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());
  void warning(int line, const std::string& message);
  // Sends the lines written since the last flush in one write: a line each
  // was a write() each, a third of a headless game's system calls. Called at
  // every frame's end (a live reader has each frame whole by then), before
  // a store write while a report waits (sendReports(): a kill loses the
  // report of one write at most) and on the way out; a failed write stops
  // the stream as a failed line did.
  void flush();
  // A line that reports a store write: sendReports() sends the lines
  // before the next store write only when one of these waits among them.
  void writeReport(const std::string& event, const nlohmann::ordered_json& fields) {
    write(event, fields);
    reportWaits_ = !pending_.empty();
  }
  void sendReports() {
    if (reportWaits_) flush();
  }
  // Until this writer ends, an uncaught exception (std::terminate) sends
  // the lines waiting here before the process goes. One writer at a time.
  void flushOnTerminate();
  bool stopped() const { return stopped_; }
  // At most `bytes` bytes of lines in all; the line that would pass them
  // stops the stream with one line naming `option`, and capped() turns true.
  void setLimit(std::uint64_t bytes, std::string option) {
    limit_ = bytes;
    limitOption_ = std::move(option);
  }
  bool capped() const { return capped_; }

 private:
  void stop(int error);
  void cap();

  std::ostream& out_;
  std::ostream* errors_ = nullptr;
  std::string where_;
  const engine::Clock* clock_ = nullptr;
  std::string pending_;  // whole lines, not yet sent
  bool stopped_ = false;
  bool broken_ = false;  // a write failed: what waits is dropped
  bool reportWaits_ = false;
  bool capped_ = false;
  std::uint64_t written_ = 0;
  std::uint64_t limit_ = UINT64_MAX;
  std::string limitOption_;
};

}  // namespace app
