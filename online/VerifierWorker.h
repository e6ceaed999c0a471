// VerifierWorker: one worker process's loop: take a job from the store,
// re-run it, write the verdict. Any number run side by side, on any machine
// that reaches the store.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "online/GamesStore.h"
#include "online/Verifier.h"

namespace online {

struct WorkerSettings {
  std::int64_t leaseMs = 120000;  // longer than a re-run's time cap
  int idlePollMs = 250;
  int maxJobs = -1;               // -1: no limit
  bool untilEmpty = false;        // stop once no job is waiting
};

class VerifierWorker {
 public:
  using Clock = std::function<std::int64_t()>;
  VerifierWorker(GamesStore& store, const Verifier& verifier, WorkerSettings settings, Clock clock);
  // Takes and verifies one job; false when none was waiting.
  bool runOne();
  // Runs until `stop`, the job limit or an empty queue (as set); returns jobs done.
  int run(const std::atomic<bool>& stop);

 private:
  GamesStore& store_;
  const Verifier& verifier_;
  WorkerSettings settings_;
  Clock clock_;
};

}  // namespace online
