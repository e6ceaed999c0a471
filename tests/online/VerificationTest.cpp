// Uploads re-run by a worker (the stand-in game as the verifier, a real
// child process) on each store: what counts, what is refused and why, and
// that nothing counts twice, even when a worker dies mid-job.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "ApiFixture.h"
#include "FakeReplay.h"
#include "online/Verifier.h"
#include "online/VerifierWorker.h"

namespace onlinetest {
namespace {

// The worker runs inside the test, called directly on the fixture's store and clock. Leases are
// made to run out by moving now, not by sleeping.
class VerificationTest : public ApiFixture {
 protected:
  void SetUp() override {
    ApiFixture::SetUp();
    // The base set-up may have skipped or failed before it opened the store, and makeWorker
    // dereferences that pointer.
    if (IsSkipped() || HasFatalFailure()) return;
    verifier = std::make_unique<online::Verifier>(online::VerifierSettings{{fakeGamePath()}, 2, 65536});
    worker = makeWorker();
  }
  std::unique_ptr<online::VerifierWorker> makeWorker() {
    // The lambda reads now at each call, so a test that moves the clock moves it for the worker
    // and the API together.
    return std::make_unique<online::VerifierWorker>(*store, *verifier, online::WorkerSettings{5000, 1, -1, true},
                                                    [this] { return now; });
  }
  nlohmann::json state(const Player& p, const std::string& job) { return json(call("GET", "/v1/games/" + job, p.token)); }
  std::int64_t total(const Player& p) { return json(call("GET", "/v1/me", p.token))["total"]; }

  // Declared before worker and so destroyed after it: the worker does not outlive the verifier it
  // was built on.
  std::unique_ptr<online::Verifier> verifier;
  std::unique_ptr<online::VerifierWorker> worker;
};

// The replays differ in their bytes, mostly through the nonce, so no case is refused merely as a
// copy of another. Jobs are stored in the order of the cases, and the same index finds both.
TEST_P(VerificationTest, OnlyWhatTheReRunEarnsCounts) {
  const Player p = signUp();
  FakeReplay honest;
  FakeReplay forged;  // claims more than its re-run earns
  forged.claim = 5000;
  forged.nonce = "2";
  std::string tampered = FakeReplay{.coins = 90, .nonce = "3"}.bytes();
  // Changes the coins line but leaves the "sum" line, which still holds the digest of the old
  // text.
  tampered.replace(tampered.find("coins 90"), 8, "coins 99");
  struct Case {
    std::string bytes;
    const char* state;
    std::int64_t coins;
    const char* reason;
  } cases[] = {
      {honest.bytes(), "counted", 40, ""},
      {forged.bytes(), "refused", 0, "claimed 5000 coins, the re-run earned 40"},
      {tampered, "refused", 0, "replay damaged"},
      {"not a replay at all", "refused", 0, "replay damaged"},
      {FakeReplay{.sleepSeconds = 5, .nonce = "4"}.bytes(), "refused", 0, "replay over the time cap"},
      {FakeReplay{.crash = true, .nonce = "5"}.bytes(), "refused", 0, "re-run crashed"},
  };
  std::vector<std::string> jobs;
  for (const Case& c : cases) jobs.push_back(upload(p, "upload-" + std::to_string(jobs.size()) + "xyz", c.bytes));
  std::atomic<bool> stop{false};
  // The count includes refused jobs: one counted and five refused make six.
  EXPECT_EQ(worker->run(stop), 6);
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    const nlohmann::json s = state(p, jobs[i]);
    EXPECT_EQ(s["state"], cases[i].state) << i;
    // Zero coins or an empty reason in a case means that the field is not checked.
    if (cases[i].coins) {
      EXPECT_EQ(s["coins"], cases[i].coins) << i;
    }
    if (*cases[i].reason) {
      EXPECT_EQ(s["reason"], cases[i].reason) << i;
    }
  }
  // The forged replay also earns 40 in its re-run, but a refused game adds nothing, so the honest
  // 40 stands alone.
  EXPECT_EQ(total(p), 40);
}

// Two different rules are at work: a repeated key returns the job that exists, while the same
// bytes under a new key make a new job that is refused when it is run. The second rule holds
// across accounts too.
TEST_P(VerificationTest, AReplayedUploadCountsNothing) {
  const Player p = signUp();
  const Player q = signUp();
  const std::string bytes = FakeReplay{}.bytes();
  const std::string first = upload(p, "first-key", bytes);
  EXPECT_EQ(upload(p, "first-key", bytes), first);  // the same key: the same job
  now += 1;  // jobs are taken in the order they came
  const std::string second = upload(p, "second-key", bytes);
  now += 1;
  const std::string stolen = upload(q, "third-key", bytes);
  std::atomic<bool> stop{false};
  // Four uploads but three jobs, as the repeated key made none.
  EXPECT_EQ(worker->run(stop), 3);
  EXPECT_EQ(state(p, first)["state"], "counted");
  EXPECT_EQ(state(p, second)["reason"], "replay already counted");
  EXPECT_EQ(state(q, stolen)["reason"], "replay already counted");
  EXPECT_EQ(total(p), 40);
  EXPECT_EQ(total(q), 0);
}

// Two wins open Desert and must give one achievement between them. The lost game names City and
// the Hill win opens nothing, so neither adds another.
TEST_P(VerificationTest, AWinUnlockingAMapEarnsItsAchievementOnce) {
  const Player p = signUp();
  upload(p, "win-one-key", FakeReplay{.won = true, .unlocked = "Desert", .nonce = "a"}.bytes());
  upload(p, "win-two-key", FakeReplay{.won = true, .unlocked = "Desert", .nonce = "b"}.bytes());
  upload(p, "lost-game-key", FakeReplay{.won = false, .unlocked = "City", .nonce = "c"}.bytes());
  upload(p, "win-hill-key", FakeReplay{.map = "Hill", .won = true, .unlocked = "nothing", .nonce = "d"}.bytes());
  std::atomic<bool> stop{false};
  EXPECT_EQ(worker->run(stop), 4);
  const nlohmann::json me = json(call("GET", "/v1/me", p.token));
  EXPECT_EQ(me["achievements"], nlohmann::json::array({"achievement_desert"}));
  // All four games count their coins, the lost one included: 4 x 40 = 160.
  EXPECT_EQ(me["total"], 160);
}

TEST_P(VerificationTest, AWorkerKilledMidJobLeavesItToAnotherAndNothingCountsTwice) {
  const Player p = signUp();
  const std::string job = upload(p, "killed-key", FakeReplay{}.bytes());
  // The first worker takes the job and dies before finishing it.
  const std::optional<online::ClaimedJob> taken = store->claimJob(now, 5000);
  ASSERT_TRUE(taken);
  // Claimed at 1,000,000 for 5000, the job cannot be taken at 1,004,999. The step below moves the
  // clock to 1,005,001, when it can.
  EXPECT_FALSE(store->claimJob(now + 4999, 5000));  // still its lease
  now += 5001;
  EXPECT_TRUE(worker->runOne());
  EXPECT_EQ(state(p, job)["state"], "counted");
  // The first worker was only slow: its late verdict changes nothing.
  EXPECT_FALSE(store->finishJob(taken->id, online::Verdict{true, 40, "", ""}, now));
  // A refused late verdict must not put the job back in the queue either.
  EXPECT_FALSE(worker->runOne());
  EXPECT_EQ(total(p), 40);
}

// A verifier that cannot start the game says nothing about the replay, so the job must stay
// pending and not be refused.
TEST_P(VerificationTest, AMissingGameLeavesTheJobForLater) {
  const Player p = signUp();
  const std::string job = upload(p, "later-key", FakeReplay{}.bytes());
  online::Verifier broken(online::VerifierSettings{{"/nonexistent/zorvika"}, 2, 65536});
  online::VerifierWorker sad(*store, broken, online::WorkerSettings{5000, 1, -1, true}, [this] { return now; });
  // True although nothing was verified: the worker did take a job.
  EXPECT_TRUE(sad.runOne());
  EXPECT_EQ(state(p, job)["state"], "pending");
  // Moves the clock past the 5000 that the first worker was set up with, so the job can be taken
  // again.
  now += 6000;
  EXPECT_TRUE(worker->runOne());
  EXPECT_EQ(state(p, job)["state"], "counted");
}

// A worker killed mid-job leaves its folder; the next verification on the
// machine clears the folders of workers that are gone, and only theirs.
TEST(Verifier, ClearsTheFoldersOfWorkersThatAreGone) {
  namespace fs = std::filesystem;
  const char* before = std::getenv("TMPDIR");
  // Copied because a later setenv may overwrite the text that getenv points to; after that, before
  // is used only as a null test.
  const std::string saved = before ? before : "";
  const fs::path tmp = fs::temp_directory_path() / ("zorvika-verifier-tmp-" + std::to_string(::getpid()));
  fs::create_directories(tmp);
  ::setenv("TMPDIR", tmp.c_str(), 1);
  // Gives a process id that was real and has just ended. The child leaves through _exit so that it
  // does not run the test program's exit handlers, and waitpid reaps it, since an unreaped child
  // would still hold its id.
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const fs::path dead = tmp / ("zorvika-verify-" + std::to_string(gone) + "-abc123");
  const fs::path alive = tmp / ("zorvika-verify-" + std::to_string(::getpid()) + "-def456");
  // No process id can be read from this name, so the folder has to be left alone.
  const fs::path other = tmp / "zorvika-verify-notapid";
  for (const fs::path& d : {dead, alive, other}) fs::create_directories(d);
  online::Verifier verifier(online::VerifierSettings{{fakeGamePath()}, 2, 65536});
  EXPECT_TRUE(verifier.verify(FakeReplay{}.bytes()));
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_TRUE(fs::exists(alive));
  EXPECT_TRUE(fs::exists(other));
  // The variable belongs to the whole process, so it is put back for the tests that follow, or
  // removed if it was not set.
  if (before) ::setenv("TMPDIR", saved.c_str(), 1);
  else ::unsetenv("TMPDIR");
  fs::remove_all(tmp);
}

// Runs the fixture's tests once per store; the plain Verifier test above uses no store and runs
// once.
INSTANTIATE_TEST_SUITE_P(Stores, VerificationTest, ::testing::Values("sqlite", "postgresql"));

}  // namespace
}  // namespace onlinetest
