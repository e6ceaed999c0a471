// ChildRun: one child process run to its end or to a deadline, with what it
// wrote to stdout and stderr (each cut at a cap).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace online {

struct ChildResult {
  bool started = false;   // false: fork or exec failed
  bool timedOut = false;  // killed at the deadline
  int exitCode = -1;      // -1 when ended by a signal
  std::string out;
  std::string err;
};

class ChildRun {
 public:
  // The child gets its own process group (killed whole at the deadline)
  // and dies with its parent, so a killed worker leaves no re-run behind.
  static ChildResult run(const std::vector<std::string>& argv, int timeoutSeconds, std::size_t maxBytes);
};

}  // namespace online
