// ChildRun: fork and exec rather than a shell, so no part of an upload can
// ever reach a command line; the replay only travels as a file path.
#include "online/ChildRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace online {

namespace {

// Reads what is there; false at end of file.
bool drain(int fd, std::string& into, std::size_t maxBytes) {
  char buf[4096];
  const ssize_t n = read(fd, buf, sizeof buf);
  if (n <= 0) return false;
  // Bytes past the cap are still read and then dropped, so a talkative child never blocks on a
  // full pipe. With a cap of 10, 8 bytes held and 5 read, room is 2 and 2 are kept.
  const std::size_t room = maxBytes > into.size() ? maxBytes - into.size() : 0;
  into.append(buf, std::min<std::size_t>(room, static_cast<std::size_t>(n)));
  return true;
}

[[noreturn]] void becomeChild(const std::vector<std::string>& argv, int outFd, int errFd) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  setpgid(0, 0);
  const int devNull = open("/dev/null", O_RDONLY);
  if (devNull >= 0) dup2(devNull, 0);
  // The copies made by dup2 lose the close-on-exec flag, so descriptors 1 and 2 survive execv
  // while the pipes' originals close.
  dup2(outFd, 1);
  dup2(errFd, 2);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execv(args[0], args.data());
  // Reached only when execv fails. _exit skips the exit handlers and stdio buffers inherited from
  // the parent; run reads a silent 127 as "not started".
  _exit(127);
}

}  // namespace

ChildResult ChildRun::run(const std::vector<std::string>& argv, int timeoutSeconds, std::size_t maxBytes) {
  ChildResult result;
  int out[2], err[2];
  if (argv.empty() || pipe2(out, O_CLOEXEC) != 0) return result;
  if (pipe2(err, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    return result;
  }
  const pid_t pid = fork();
  if (pid == 0) becomeChild(argv, out[1], err[1]);
  // The parent must drop its write ends, or the pipes would never report end of file and the loop
  // below would last until the deadline.
  close(out[1]);
  close(err[1]);
  if (pid < 0) {
    close(out[0]);
    close(err[0]);
    return result;
  }
  result.started = true;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  int open = 2;
  while (open > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.timedOut = true;
      // The negative pid addresses the whole group; the second kill covers a child that has not
      // reached setpgid yet.
      kill(-pid, SIGKILL);
      kill(pid, SIGKILL);
      break;
    }
    if (poll(fds, 2, static_cast<int>(left.count())) < 0) continue;
    for (pollfd& f : fds) {
      if (f.fd < 0 || !(f.revents & (POLLIN | POLLHUP | POLLERR))) continue;
      if (!drain(f.fd, &f == &fds[0] ? result.out : result.err, maxBytes)) {
        // poll skips negative descriptors, so a finished pipe no longer wakes the loop.
        f.fd = -1;
        --open;
      }
    }
  }
  close(out[0]);
  close(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (result.exitCode == 127 && result.out.empty() && result.err.empty()) result.started = false;
  return result;
}

}  // namespace online
