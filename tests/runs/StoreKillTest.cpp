// Store against kills: the real game, losing, paying continues and
// restarting, is ended by the script's kill at a random clock time or by
// SIGKILL from outside at a random moment, many runs side by side; afterwards
// the store opens and holds every write its events reported.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/store/PrefStore.h"
#include "tests/support/AppRun.h"

extern char** environ;

namespace {

using namespace apprun;
using Clock = std::chrono::steady_clock;

constexpr int kKills = 200;
constexpr int kMaxRuns = 400;  // a SIGKILL that comes after the run's end kills nothing
constexpr int kSideBySide = 4;
constexpr double kGameSeconds = 120.0;
const char* const kCounter = "zorv_EnemyPalieteKartu";
constexpr int kStartBalance = 100000000;
constexpr int kPrice = 1000;

// Left alone the balls reach the player every few seconds; the script pays
// each continue (plenty of coins) and restarts now and then, so the store
// sees counter increments with their flushes, balances and totals.
std::string gameScript(double killAt) {
  std::ostringstream s;
  for (int t = 1; t < kGameSeconds; ++t) {
    s << "@" << t << " press OnClickContinue\n";
    if (t % 23 == 0) s << "@" << t + 0.1 << " key escape\n@" << t + 0.2 << " press RestartClick\n";
  }
  if (killAt >= 0) s << "@" << killAt << " kill\n";
  return s.str();
}

struct KillRun {
  int index = 0;
  bool outside = false;  // SIGKILL from outside rather than the script's kill
  double killAt = -1;    // script clock time, or wall seconds after the start
  pid_t pid = -1;
  Clock::time_point started;
  bool signalled = false;
  int status = 0;
  std::unique_ptr<TempDir> dir;
};

pid_t spawn(const std::vector<std::string>& args, const fs::path& out) {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&files, 1, 2);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&files);
  return pid;
}

// Rock and River share a scene; the maps after them sit one index lower.
int sceneOf(int map) { return map <= 5 ? map : map - 1; }

void start(KillRun& r) {
  r.dir = std::make_unique<TempDir>();
  const TempDir& d = *r.dir;
  writeFile(d / "s.txt", gameScript(r.outside ? -1 : r.killAt));
  r.pid = spawn({ZORVIKA_BINARY, "--headless", "--content", std::string(ZORVIKA_SOURCE_DIR) + "/content", "--store",
                 (d / "p.db").string(), "--events", (d / "e.jsonl").string(), "--script", (d / "s.txt").string(),
                 "--seed", std::to_string(r.index), "--set", "zorv_currentLvl=" + std::to_string(1 + r.index % 9),
                 "--set", "OverallScore=" + std::to_string(kStartBalance), "--set", "run=" + std::to_string(r.index), "--set-string",
                 "name=run " + std::to_string(r.index), "--scene", std::to_string(sceneOf(1 + r.index % 9)),
                 "--until", std::to_string(kGameSeconds)},
                d / "out.txt");
  r.started = Clock::now();
}

// What the events reported up to the kill: the last value of every key, and
// the continue counter as it stood at the last flush. A line cut short by
// the kill is not a report.
struct Reported {
  std::map<std::string, engine::PrefStore::Value> last;
  std::optional<int> flushedCounter;
  int writes = 0;
};

Reported reported(const std::string& events) {
  Reported r;
  std::istringstream lines(events);
  for (std::string line; std::getline(lines, line);) {
    if (lines.eof()) break;  // no newline: cut short
    Json e = Json::parse(line);
    if (e["event"] != "store") continue;
    if (e.contains("flush")) {
      if (auto it = r.last.find(kCounter); it != r.last.end()) r.flushedCounter = std::get<int>(it->second);
      continue;
    }
    ++r.writes;
    if (e["value"].is_number_integer()) r.last[e["key"]] = e["value"].get<int>();
    else r.last[e["key"]] = e["value"].get<std::string>();
  }
  return r;
}

struct Tally {
  int scriptKills = 0;
  int outsideKills = 0;
  int endedBeforeTheSignal = 0;
  int writesChecked = 0;
  int flushesChecked = 0;
};

// One finished run: the store opens clean and holds what was reported. A
// SIGKILL may fall between a write's commit and its event, so one key may
// have moved on by a write no event reported; the script's kill never does.
void check(const KillRun& r, Tally& tally) {
  const TempDir& d = *r.dir;
  SCOPED_TRACE("run " + std::to_string(r.index) + (r.outside ? " (SIGKILL" : " (kill") + " at " +
               std::to_string(r.killAt) + ")\n" + readFile(d / "out.txt"));
  if (r.outside && !r.signalled) ++tally.endedBeforeTheSignal;
  else (r.outside ? tally.outsideKills : tally.scriptKills)++;
  if (!r.outside) {
    EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 137) << r.status;
  }
  Reported rep = reported(readFile(d / "e.jsonl"));
  std::ostringstream err;
  auto store = engine::PrefStore::open(d / "p.db", err);
  EXPECT_EQ(err.str(), "") << "the store did not open clean";
  EXPECT_TRUE(store->persistent());
  std::vector<std::string> movedOn;
  for (const auto& [key, value] : rep.last) {
    engine::PrefStore::Value stored =
        std::holds_alternative<int>(value) ? engine::PrefStore::Value(store->getInt(key)) : store->getString(key);
    if (!store->hasKey(key) || stored != value) movedOn.push_back(key);
  }
  // Earned coins move the balance and the all-time total in one write.
  const bool oneWrite = movedOn.size() <= 1 || movedOn == std::vector<std::string>{"OverallScore", "zorv_allTimeScore"};
  EXPECT_TRUE(r.outside ? oneWrite : movedOn.empty()) << "reported writes missing from the store";
  // Every coin earned is in both; only the continues paid, whole prices, lie between them.
  const int gap = store->getInt("OverallScore") - kStartBalance - store->getInt("zorv_allTimeScore");
  EXPECT_TRUE(gap <= 0 && gap % kPrice == 0) << "the balance and the all-time total are out of step by " << gap;
  if (rep.flushedCounter) {
    ++tally.flushesChecked;
    EXPECT_GE(store->getInt(kCounter), *rep.flushedCounter) << "the flushed continue counter was lost";
  }
  tally.writesChecked += rep.writes;
}

}  // namespace

TEST(StoreKill, EveryReportedWriteSurvivesKillsAtRandomMoments) {
  std::mt19937 random(12);
  // A first run left to its end says how long a run lasts on this machine.
  KillRun probe;
  probe.outside = true;
  probe.killAt = 1e9;
  start(probe);
  ASSERT_GT(probe.pid, 0);
  ASSERT_EQ(::waitpid(probe.pid, &probe.status, 0), probe.pid);
  ASSERT_TRUE(WIFEXITED(probe.status) && WEXITSTATUS(probe.status) == 0) << readFile(*probe.dir / "out.txt");
  const double runSeconds = std::chrono::duration<double>(Clock::now() - probe.started).count();
  // Side by side, runs take longer than the probe alone; most signals land inside.
  std::uniform_real_distribution<double> clock(0.0, kGameSeconds), wall(0.0, runSeconds);

  std::vector<KillRun> running;
  Tally tally;
  int next = 0;
  auto killed = [&] { return tally.scriptKills + tally.outsideKills; };
  auto wanted = [&] { return next < kMaxRuns && killed() + static_cast<int>(running.size()) < kKills; };
  while (wanted() || !running.empty()) {
    while (wanted() && static_cast<int>(running.size()) < kSideBySide) {
      KillRun r;
      r.index = next++;
      r.outside = r.index % 2 == 1;
      r.killAt = r.outside ? wall(random) : clock(random);
      start(r);
      ASSERT_GT(r.pid, 0);
      running.push_back(std::move(r));
    }
    for (auto it = running.begin(); it != running.end();) {
      KillRun& r = *it;
      if (r.outside && !r.signalled &&
          std::chrono::duration<double>(Clock::now() - r.started).count() >= r.killAt) {
        r.signalled = ::kill(r.pid, SIGKILL) == 0;
      }
      if (::waitpid(r.pid, &r.status, WNOHANG) != r.pid) {
        ++it;
        continue;
      }
      if (r.signalled && !WIFSIGNALED(r.status)) r.signalled = false;  // it had ended already
      check(r, tally);
      it = running.erase(it);
    }
    // The one test that waits on the wall clock: the signal needs real moments.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::cout << "kills: " << tally.scriptKills << " by the script, " << tally.outsideKills << " by SIGKILL ("
            << tally.endedBeforeTheSignal << " more ended before the signal); " << tally.writesChecked
            << " reported writes and " << tally.flushesChecked << " flushed counters checked\n";
  EXPECT_GE(killed(), kKills);
}
