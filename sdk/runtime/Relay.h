// Relay: hands an SDK's records to the app's recorder on the app's thread.
// A record made on another thread (a worker's callback) waits until the app
// thread next calls deliver(); order is kept either way.
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace sdk {

template <class Record>
class Relay {
 public:
  using Recorder = std::function<void(const Record&)>;

  // The thread that makes the relay is the app thread.
  explicit Relay(Recorder recorder) : recorder_(std::move(recorder)), owner_(std::this_thread::get_id()) {}

  void record(Record r) {
    {
      std::lock_guard lock(mutex_);
      pending_.push_back(std::move(r));
    }
    if (std::this_thread::get_id() == owner_) deliver();
  }

  // On the app thread: passes on everything waiting, oldest first.
  void deliver() {
    if (delivering_) return;  // a recorder that records again: the outer loop takes it
    delivering_ = true;
    for (;;) {
      Record next;
      {
        std::lock_guard queue(mutex_);
        if (pending_.empty()) break;
        next = std::move(pending_.front());
        pending_.pop_front();
      }
      if (recorder_) recorder_(next);
    }
    delivering_ = false;
  }

 private:
  Recorder recorder_;
  std::thread::id owner_;
  std::mutex mutex_;
  bool delivering_ = false;  // app thread only
  std::deque<Record> pending_;
};

}  // namespace sdk
