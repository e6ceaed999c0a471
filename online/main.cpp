// zorvika-games-server: the online games service (serve) or one of its
// verifier workers (worker); both stop cleanly on SIGINT or SIGTERM.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <thread>

#include "online/GamesApi.h"
#include "online/HttpFront.h"
#include "online/ServerOptions.h"
#include "online/StoreOpener.h"
#include "online/VerifierWorker.h"

namespace {

// Runs the process in one of two roles, chosen by the command line: a server that answers
// requests, or a worker that verifies replays from the same store. The server can start workers
// itself, as child processes running this same binary. In both roles a separate thread waits for a
// stop signal and ends the main loop, through front.stop() or the stop flag. Both take their time
// from one wall clock, in milliseconds.
std::int64_t wallMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The stop signals, taken by one thread (never in a handler: stopping the
// listener is not async-signal-safe).
sigset_t stopSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

// The same binary as a worker, with the server's store and game.
pid_t startWorker(const online::ServerOptions& o) {
  // The lease is held in milliseconds but passed in whole seconds: 120000 becomes "120", and a
  // fraction of a second is dropped.
  std::vector<std::string> argv = {"/proc/self/exe", "worker", "--db", o.database, "--game", o.verifier.command.front(),
                                   "--time-cap", std::to_string(o.verifier.timeoutSeconds), "--lease",
                                   std::to_string(o.work.leaseMs / 1000)};
  
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> c;
    for (std::string& a : argv) c.push_back(a.data());
    c.push_back(nullptr);
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // a worker started here ends with its server
    // The signal mask passes through fork and execv. Without this reset the worker would begin
    // with the server's SIGINT and SIGTERM already blocked.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execv(c[0], c.data());
    // Reached only when execv fails. _exit skips the exit handlers and stream buffers copied from
    // the server, which are the server's to run and flush.
    _exit(127);
  }
  return pid;
}

int runWorker(const online::ServerOptions& o) {
  // One connection is asked for, as this process takes its jobs one after another.
  std::unique_ptr<online::GamesStore> store = online::StoreOpener::open(o.database, 1);
  online::Verifier verifier(o.verifier);
  online::VerifierWorker worker(*store, verifier, o.work, wallMs);
  std::atomic<bool> stop{false};
  const sigset_t set = stopSignals();
  std::thread waiter([&] {
    int sig = 0;
    sigwait(&set, &sig);
    // The loop reads the flag between jobs, so a re-run under way is finished and its verdict
    // written before the worker ends.
    stop = true;
  });
  waiter.detach();
  const int done = worker.run(stop);
  std::cout << "games worker: " << done << " jobs verified\n";
  return 0;
}

int runServer(const online::ServerOptions& o) {
  std::unique_ptr<online::GamesStore> store = online::StoreOpener::open(o.database, o.connections);
  online::GamesApi api(*store, o.limits, wallMs);
  online::HttpFront front(api, o.http);
  std::vector<pid_t> workers;
  // The forks come before the waiter thread and front.serve: a child gets only the forking thread,
  // and a lock held by another would stay locked in it.
  for (int i = 0; i < o.workers; ++i) workers.push_back(startWorker(o));
  const sigset_t set = stopSignals();
  std::thread waiter([&] {
    int sig = 0;
    sigwait(&set, &sig);
    front.stop();
  });
  waiter.detach();
  const bool ok = front.serve([&](int port) {
    std::cout << "games server: listening on http://" << o.http.host << ":" << port << std::endl;
  });
  for (pid_t w : workers) kill(w, SIGTERM);
  for (pid_t w : workers) waitpid(w, nullptr, 0);
  if (!ok) {
    std::cerr << "games server: cannot listen on " << o.http.host << ":" << o.http.port << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const std::optional<online::ServerOptions> o = online::ServerOptions::parse(args, error);
  // Exit code 2 marks a bad command line; failures while running, such as a store that cannot be
  // opened, give 1.
  if (!o) {
    std::cerr << "zorvika-games-server: " << error << "\n" << online::ServerOptions::usage();
    return 2;
  }
  if (o->help) {
    std::cout << online::ServerOptions::usage();
    return 0;
  }
  // Threads inherit the mask of the thread that makes them, so the block must come before the
  // first one. Otherwise a signal could reach an unblocked thread and end the process instead of
  // waking sigwait.
  const sigset_t set = stopSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  try {
    return o->worker ? runWorker(*o) : runServer(*o);
  } catch (const std::exception& e) {
    std::cerr << "zorvika-games-server: " << e.what() << "\n";
    return 1;
  }
}
