// Dispatcher: a time-ordered job map, drained by the worker thread or by
// advance() itself.
#include "sdk/runtime/Dispatcher.h"

namespace sdk {

namespace {
thread_local int jobDepth = 0;

void runJob(const std::function<void()>& job) {
  ++jobDepth;
  job();
  --jobDepth;
}
}  // namespace

Dispatcher::Dispatcher(Mode mode) : mode_(mode) {
  if (mode_ != Mode::Inline) worker_ = std::thread([this] { workerLoop(); });
}

Dispatcher::~Dispatcher() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

double Dispatcher::now() const {
  std::lock_guard lock(mutex_);
  return now_;
}

bool Dispatcher::inJob() { return jobDepth > 0; }

void Dispatcher::schedule(double delay, std::function<void()> job) { add(delay > 0.0 ? delay : 0.0, true, std::move(job)); }

void Dispatcher::scheduleAt(double due, std::function<void()> job) { add(due, false, std::move(job)); }

// One lock for reading the clock and queueing, so a delay counts from the
// time the job is queued at.
void Dispatcher::add(double time, bool fromNow, std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    if (stop_) return;
    jobs_.emplace(Key{fromNow ? now_ + time : time, nextSeq_++}, std::move(job));
  }
  wake_.notify_all();
}

void Dispatcher::advance(double now) {
  {
    std::unique_lock lock(mutex_);
    if (now > now_) now_ = now;
    // The worker only ever takes a due job: with none due and none running
    // there is nothing to wake it for. Waking it every frame cost two thread
    // switches a frame, and under load a frame often waited for the worker to
    // be scheduled (a headless Road game made 73,000 futex calls).
    if (mode_ != Mode::Inline && !running_ && (jobs_.empty() || jobs_.begin()->first.first > now_)) return;
    if (mode_ == Mode::WorkerInStep) {
      wake_.notify_all();
      // Jobs scheduled by due jobs with no delay are due too: wait them out.
      idle_.wait(lock, [this] { return stop_ || (!running_ && (jobs_.empty() || jobs_.begin()->first.first > now_)); });
      return;
    }
  }
  if (mode_ == Mode::Worker) wake_.notify_all();
  else runInline();
}

bool Dispatcher::popDue(std::function<void()>& job) {
  if (jobs_.empty() || jobs_.begin()->first.first > now_) return false;
  job = std::move(jobs_.begin()->second);
  jobs_.erase(jobs_.begin());
  return true;
}

void Dispatcher::runInline() {
  for (;;) {
    std::function<void()> job;
    {
      std::lock_guard lock(mutex_);
      if (!popDue(job)) return;
    }
    runJob(job);
  }
}

void Dispatcher::workerLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    std::function<void()> job;
    wake_.wait(lock, [&] { return stop_ || popDue(job); });
    if (stop_) return;
    running_ = true;
    lock.unlock();
    runJob(job);
    job = nullptr;  // captured state goes on this thread, before advance() returns
    lock.lock();
    running_ = false;
    idle_.notify_all();
  }
}

}  // namespace sdk
