// The SDK runtime: jobs delivered on the app's clock in each delivery mode,
// and subscriptions that end for good.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "sdk/runtime/Dispatcher.h"
#include "sdk/runtime/Relay.h"
#include "sdk/runtime/Signal.h"

using Mode = sdk::Dispatcher::Mode;

class DispatcherModes : public ::testing::TestWithParam<Mode> {};

// Jobs 2 and 3 share the due time 1.0, so the order in which they were scheduled decides, while
// job 1 goes first although it was scheduled second.
TEST_P(DispatcherModes, JobsRunOnceDueInTimeThenScheduleOrder) {
  std::mutex m;
  std::vector<int> ran;
  auto note = [&](int n) {
    std::lock_guard lock(m);
    ran.push_back(n);
  };
  {
    // Lives in a block of its own, so it is gone before `ran` is read without the lock below; no
    // job may run once its destructor has returned.
    sdk::Dispatcher d(GetParam());
    d.schedule(1.0, [&] { note(2); });
    d.schedule(0.5, [&] { note(1); });
    d.schedule(1.0, [&] { note(3); });
    d.advance(0.4);
    // In Worker mode advance() does not wait for the jobs, so what has run by now is checked in
    // the other two modes alone.
    if (GetParam() != Mode::Worker) {
      std::lock_guard lock(m);
      EXPECT_TRUE(ran.empty());
    }
    d.advance(1.0);
    if (GetParam() != Mode::Worker) {
      std::lock_guard lock(m);
      EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    }
    d.schedule(5.0, [&] { note(9); });  // dropped with the dispatcher
  }
  if (GetParam() == Mode::Worker) {
    // Without waiting the worker may not have reached every job; what ran kept its order.
    for (std::size_t i = 1; i < ran.size(); ++i) EXPECT_LT(ran[i - 1], ran[i]);
  }
  EXPECT_EQ(std::count(ran.begin(), ran.end(), 9), 0);
}

INSTANTIATE_TEST_SUITE_P(Sdk, DispatcherModes, ::testing::Values(Mode::Inline, Mode::Worker, Mode::WorkerInStep));

TEST(SdkDispatcher, InStepRunsOnTheWorkerAndWaitsForJobsTheyScheduleAtOnce) {
  sdk::Dispatcher d(Mode::WorkerInStep);
  std::thread::id where;
  bool followUp = false;
  d.schedule(0.1, [&] {
    where = std::this_thread::get_id();
    EXPECT_TRUE(sdk::Dispatcher::inJob());
    // A job due at once, scheduled from within a job, must also be finished before advance()
    // returns. That wait is also why the plain locals can be read afterwards without a lock.
    d.schedule(0.0, [&] { followUp = true; });
  });
  d.advance(0.1);
  EXPECT_NE(where, std::this_thread::get_id());
  EXPECT_TRUE(followUp);
  EXPECT_FALSE(sdk::Dispatcher::inJob());
}

TEST(SdkDispatcher, ClockNeverGoesBack) {
  sdk::Dispatcher d(Mode::Inline);
  d.advance(2.0);
  d.advance(1.0);
  EXPECT_EQ(d.now(), 2.0);
  bool ran = false;
  // Due at 2.0 + 0.5 = 2.5. Had the clock gone back to 1.0, the job would be due at 1.5 and would
  // already run at 2.4.
  d.schedule(0.5, [&] { ran = true; });
  d.advance(2.4);
  EXPECT_FALSE(ran);
  d.advance(2.5);
  EXPECT_TRUE(ran);
}

TEST(SdkSignal, EndedSubscriptionsAreNotCalledAndHandlersMayEndTheirOwn) {
  sdk::Signal<int> signal;
  int a = 0, b = 0;
  sdk::Subscription first = signal.subscribe([&](int v) { a += v; });
  // Declared before it is assigned so that the handler can capture it and end its own subscription
  // during the call.
  sdk::Subscription second;
  second = signal.subscribe([&](int v) {
    b += v;
    second.reset();
  });
  // Both handlers add 2 here and the second then ends itself, so raising 3 reaches the first
  // alone: a is 5 and b stays 2.
  signal.raise(2);
  signal.raise(3);
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 2);
  first.reset();
  signal.raise(1);
  EXPECT_EQ(a, 5);
  EXPECT_EQ(signal.size(), 0u);
}

TEST(SdkSignal, SubscriptionOutlivingItsSignalIsHarmless) {
  sdk::Subscription s;
  {
    sdk::Signal<> signal;
    s = signal.subscribe([] {});
  }
  // The signal is already destroyed, so ending the subscription must not reach into it.
  s.reset();
  EXPECT_FALSE(s.active());
}

TEST(SdkRelay, RecordsFromOtherThreadsWaitForTheAppThreadInOrder) {
  std::vector<int> seen;
  sdk::Relay<int> relay([&](const int& n) { seen.push_back(n); });
  relay.record(1);
  // Joined before `seen` is read, so 2 and 3 are surely recorded by then and still undelivered.
  std::thread([&] {
    relay.record(2);
    relay.record(3);
  }).join();
  EXPECT_EQ(seen, (std::vector<int>{1}));
  relay.record(4);  // delivers what waited first
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
}
