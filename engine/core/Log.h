// Log: the engine log, plain text lines without level or prefix. Sinks (the
// event stream, stderr) subscribe; the game only writes. Any thread may
// write: lines from other threads (an SDK's callbacks) wait for the next
// frame and reach the sinks on the main thread, in the order written.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class Log {
 public:
  void write(const std::string& line);
  // Main thread, once a frame: passes on the lines other threads wrote.
  void deliverPending();
  void addSink(std::function<void(const std::string&)> sink) { sinks_.push_back(std::move(sink)); }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  void publish(const std::string& line);

  std::thread::id owner_ = std::this_thread::get_id();
  std::mutex mutex_;
  std::vector<std::string> pending_;
  std::vector<std::string> lines_;
  std::vector<std::function<void(const std::string&)>> sinks_;
};

}  // namespace engine
