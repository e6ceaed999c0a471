// VerifierWorker: a job the re-run could not be made for stays "running"
// until its lease ends, then any worker takes it again; nothing is lost.
#include "online/VerifierWorker.h"

#include <chrono>
#include <iostream>
#include <thread>

namespace online {

VerifierWorker::VerifierWorker(GamesStore& store, const Verifier& verifier, WorkerSettings settings, Clock clock)
    : store_(store), verifier_(verifier), settings_(settings), clock_(std::move(clock)) {}

bool VerifierWorker::runOne() {
  const std::optional<ClaimedJob> job = store_.claimJob(clock_(), settings_.leaseMs);
  if (!job) return false;
  const std::optional<Verdict> verdict = verifier_.verify(job->replay);
  if (!verdict) {
    std::cerr << "games worker: job " << job->id << ": the re-run could not be started; left for another try\n";
    return true;
  }
  if (!store_.finishJob(job->id, *verdict, clock_()))
    std::cerr << "games worker: job " << job->id << " was finished by another worker; nothing counted here\n";
  return true;
}

int VerifierWorker::run(const std::atomic<bool>& stop) {
  int done = 0;
  while (!stop && (settings_.maxJobs < 0 || done < settings_.maxJobs)) {
    bool worked = false;
    try {
      worked = runOne();
    } catch (const std::exception& e) {
      // The store went away for a moment (a restart, a lost connection):
      // the job, if one was taken, comes back when its lease ends.
      std::cerr << "games worker: " << e.what() << "\n";
    }
    if (worked) {
      ++done;
      continue;
    }
    if (settings_.untilEmpty) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(settings_.idlePollMs));
  }
  return done;
}

}  // namespace online
