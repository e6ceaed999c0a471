// Log: the engine log, plain text lines without level or prefix. Sinks (the
// event stream, stderr) subscribe; the game only writes.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Log {
 public:
  void write(const std::string& line);
  void addSink(std::function<void(const std::string&)> sink) { sinks_.push_back(std::move(sink)); }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
  std::vector<std::function<void(const std::string&)>> sinks_;
};

}  // namespace engine
