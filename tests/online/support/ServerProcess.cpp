// ServerProcess: the port comes from the server's own first line, so tests
// run in parallel without choosing ports.
#include "ServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace onlinetest {

// Forks and runs the server with its standard output on a pipe, then reads that pipe until the
// first line is complete. serveArgs asks for port 0, so the system chooses and this line is where
// port_ comes from; it stays 0 if no port is found.
ServerProcess::ServerProcess(std::vector<std::string> args) {
  args.insert(args.begin(), ZORVIKA_GAMES_SERVER);
  int out[2];
  if (pipe(out) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    dup2(out[1], 1);
    close(out[0]);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  out_ = out[0];
  // A worker announces no port, so the constructor returns without waiting for output.
  if (args.size() > 1 && args[1] == "worker") return;
  std::string seen;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline && seen.find('\n') == std::string::npos) {
    pollfd p{out_, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buf[256];
    const ssize_t n = read(out_, buf, sizeof buf);
    if (n <= 0) break;
    seen.append(buf, static_cast<std::size_t>(n));
  }
  // The port follows the last colon: a line ending in ":4711" sets port_ to 4711, as stoi stops at
  // the newline.
  const std::size_t colon = seen.rfind(':');
  if (seen.find("listening on") != std::string::npos && colon != std::string::npos)
    port_ = std::stoi(seen.substr(colon + 1));
}

ServerProcess::~ServerProcess() {
  kill();
  if (out_ >= 0) close(out_);
}

void ServerProcess::kill() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

int ServerProcess::wait(int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    // WNOHANG keeps the deadline in force. Once the process is reaped, pid_ becomes -1, so kill()
    // cannot signal a number the system may have reused; after a timeout it stays set and the
    // destructor ends the process.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

std::vector<std::string> serveArgs(const std::string& database) {
  return {"serve", "--db", database, "--port", "0", "--rate-address", "100000", "--rate-account", "100000",
          "--rate-signup", "100000"};
}

}  // namespace onlinetest
