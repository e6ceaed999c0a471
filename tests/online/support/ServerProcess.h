// ServerProcess: zorvika-games-server started as a real process for a test
// (serve on a free loopback port, or a worker), killed or stopped at its end.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace onlinetest {

class ServerProcess {
 public:
  // Starts the binary with `args`; for serve, waits (at most 10 s) for its
  // "listening on" line and reads the port from it.
  explicit ServerProcess(std::vector<std::string> args);
  ~ServerProcess();
  int port() const { return port_; }
  bool running() const { return pid_ > 0; }
  void kill();  // SIGKILL: no clean-up of any kind
  // Waits (at most `seconds`) for a worker to end by itself; its exit code or -1.
  int wait(int seconds);

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  int out_ = -1;
};

// The serve arguments for a store: a free port, generous limits.
std::vector<std::string> serveArgs(const std::string& database);

}  // namespace onlinetest
