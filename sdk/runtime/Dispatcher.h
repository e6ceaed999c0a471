// Dispatcher: runs an SDK's delayed work (load completions, callbacks) on
// the SDK's own time, which the app advances every frame.
//
// Three ways to deliver, so one SDK serves every build:
// - Inline: due jobs run inside advance(), on the caller's thread (no threads
//   at all, for a browser build).
// - Worker: a worker thread runs due jobs while the caller goes on (window).
// - WorkerInStep: a worker thread runs them, and advance() waits until every
//   job due at that time has run, so a replay on a virtual clock repeats.
// Jobs due at the same time run in the order they were scheduled.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace sdk {

class Dispatcher {
 public:
  enum class Mode { Inline, Worker, WorkerInStep };

  explicit Dispatcher(Mode mode);
  Dispatcher(const Dispatcher&) = delete;
  Dispatcher& operator=(const Dispatcher&) = delete;
  // Drops what has not run yet and joins the worker.
  ~Dispatcher();

  Mode mode() const { return mode_; }
  // Seconds on the SDK's clock, as last advanced.
  double now() const;
  // Runs `job` once the clock reaches now() + delay. Safe from any thread,
  // jobs included.
  void schedule(double delay, std::function<void()> job);
  // Runs `job` once the clock reaches `due` exactly (a due time carried
  // over from another run; now() + delay could round it elsewhere).
  void scheduleAt(double due, std::function<void()> job);
  // Moves the clock forward (never back) and delivers what fell due.
  void advance(double now);
  // True while a job runs on this thread (callbacks can tell where they are).
  static bool inJob();

 private:
  using Key = std::pair<double, std::uint64_t>;  // due time, then order of scheduling

  void add(double time, bool fromNow, std::function<void()> job);
  void workerLoop();
  bool popDue(std::function<void()>& job);
  void runInline();

  const Mode mode_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;  // the worker: time moved, a job came, or stop
  std::condition_variable idle_;  // advance(): the worker ran everything due
  std::map<Key, std::function<void()>> jobs_;
  double now_ = 0.0;
  std::uint64_t nextSeq_ = 0;
  bool running_ = false;  // the worker is inside a job
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace sdk
