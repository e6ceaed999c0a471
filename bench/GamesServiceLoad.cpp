// GamesServiceLoad: the online service under load on loopback, in three
// bounded parts, each printed as figures: uploads (simulated players
// signing in and uploading games, latency per upload), verification (jobs a
// worker process re-runs a second, with the given game binary), and the
// board (top, rank and neighbours with a million accounts, PostgreSQL only).
// Store: ZORVIKA_TEST_PG_URL when set (tools/pg-cluster), else a SQLite file.
// Usage: GamesServiceLoad [--players N] [--games N] [--accounts N]
//        [--board-queries N] [--verify-jobs N] [--game FILE] [--replay FILE]
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <pqxx/pqxx>
#include <string>
#include <thread>
#include <vector>

#include "online/Secrets.h"
#include "online/StoreOpener.h"
#include "online/Verifier.h"
#include "online/VerifierWorker.h"

namespace {

using Clock = std::chrono::steady_clock;

// Starts the server as a child process on a chosen store, then runs its three parts one after
// another against that store. Uploads and board queries go over HTTP from client threads that draw
// work from a shared atomic counter, while verification opens the store directly and runs a worker
// inside this process. The board part relies on tokens computed from account numbers, so its SQL
// and its client code must agree on their layout. The server has to outlive the HTTP parts and end
// before the SQLite files are removed.
struct Settings {
  int players = 1000;
  int games = 10000;
  int clients = 48;  // connections at once (the server has 64 threads)
  long accounts = 1000000;
  int boardQueries = 2000;
  int verifyJobs = 8;
  std::string game;
  std::string replay;
};

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Takes its samples by value because it sorts them. A percentile is the element at index q times
// n, rounded down and capped at the last one: with 10 samples p50 reads index 5 and p99 reads
// index 9. Empty input prints nothing.
void figures(const char* what, std::vector<double> v) {
  if (v.empty()) return;
  std::sort(v.begin(), v.end());
  auto at = [&](double q) { return v[std::min(v.size() - 1, static_cast<std::size_t>(q * double(v.size())))]; };
  std::printf("%-34s n=%zu  p50 %.2f ms  p99 %.2f ms  max %.2f ms\n", what, v.size(), at(0.5), at(0.99), v.back());
}

// The server as its own process on a free loopback port.
struct Server {
  pid_t pid = -1;
  int port = 0;
  // The port stays 0 when the pipe, the fork or the start fails, and the caller tests for that.
  explicit Server(const std::string& db) {
    int out[2];
    if (pipe(out) != 0) return;
    pid = fork();
    if (pid == 0) {
      // The child's standard output becomes the pipe, the way the parent learns which port was
      // picked.
      dup2(out[1], 1);
      // Port 0 lets the system choose a free port. The rate limits are set very high so that they
      // don't turn the load away.
      std::vector<std::string> args = {ZORVIKA_GAMES_SERVER, "serve", "--db", db, "--port", "0", "--threads", "64",
                                       "--connections", "16", "--rate-address", "100000000", "--rate-account",
                                       "100000000", "--rate-signup", "100000000"};
      std::vector<char*> argv;
      // These pointers lead into the strings of args, which must stay unchanged until execv, and
      // the list must end in a null pointer.
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      // Reached only if execv fails. _exit skips the stdio flush, so output still buffered from
      // the parent isn't printed twice.
      _exit(127);
    }
    // With the parent's write end still open, the read below would wait forever for a child that
    // died without printing.
    close(out[1]);
    char buf[256] = {};
    const ssize_t n = read(out[0], buf, sizeof buf - 1);  // "games server: listening on http://127.0.0.1:PORT"
    close(out[0]);
    // The address holds earlier colons, so the port is what follows the last one. The zeroed
    // buffer, read one byte short, is sure to end in a null.
    const char* colon = n > 0 ? std::strrchr(buf, ':') : nullptr;
    port = colon ? std::atoi(colon + 1) : 0;
  }
  ~Server() {
    // After a failed fork pid is -1, and kill with -1 would signal every process this user may
    // signal.
    if (pid > 0) {
      kill(pid, SIGTERM);
      // Waits until the server is really gone, which also reaps the child.
      waitpid(pid, nullptr, 0);
    }
  }
};

httplib::Headers bearer(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }

void uploads(const Settings& s, int port) {
  std::vector<std::string> tokens(static_cast<std::size_t>(s.players));
  std::vector<double> signIn, upload;
  std::mutex m;
  std::atomic<int> next{0}, failed{0};
  // Runs body(client, i) once for each i below count, spread over the client threads, and returns
  // when all have joined. A body returning false adds to failed, which runs on across both phases.
  auto run = [&](auto&& body, int count) {
    next = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < s.clients; ++t)
      threads.emplace_back([&] {
        httplib::Client c("127.0.0.1", port);
        c.set_keep_alive(true);
        // Each thread keeps its own latencies and merges them once at the end, so the lock stays
        // out of the timed calls.
        std::vector<double> mine;
        for (int i = next++; i < count; i = next++) {
          const auto t0 = Clock::now();
          if (!body(c, i)) ++failed;
          mine.push_back(ms(Clock::now() - t0));
        }
        std::lock_guard lock(m);
        (count == s.players ? signIn : upload).insert((count == s.players ? signIn : upload).end(), mine.begin(), mine.end());
      });
    for (std::thread& t : threads) t.join();
  };
  const auto t0 = Clock::now();
  run([&](httplib::Client& c, int i) {
    httplib::Result r = c.Post("/v1/accounts", "", "application/json");
    if (!r || r->status != 201) return false;
    // Each index belongs to one thread and the vector never grows here, so no lock is needed. The
    // uploads read the tokens only after the join.
    tokens[static_cast<std::size_t>(i)] = nlohmann::json::parse(r->body)["token"];
    return true;
  }, s.players);
  const auto t1 = Clock::now();
  // About 25 KB a game, as a recorded game is; each one different.
  const std::string filler(25000, 'r');
  run([&](httplib::Client& c, int i) {
    // Games go round the accounts: with 1000 players, game 1000 is sent by account 0 again.
    httplib::Headers h = bearer(tokens[static_cast<std::size_t>(i % s.players)]);
    h.emplace("Idempotency-Key", "load-game-" + std::to_string(i));
    httplib::Result r = c.Post("/v1/games", h, "game " + std::to_string(i) + filler, "application/octet-stream");
    return r && r->status == 202;
  }, s.games);
  const auto t2 = Clock::now();
  std::printf("%d players, %d games, %d connections at once, %d failed\n", s.players, s.games, s.clients, failed.load());
  figures("sign-in", signIn);
  figures("upload (25 KB)", upload);
  std::printf("%-34s %.0f uploads/s\n", "upload throughput", s.games / std::chrono::duration<double>(t2 - t1).count());
  std::printf("%-34s %.1f s\n", "sign-in of all players", std::chrono::duration<double>(t1 - t0).count());
}

void verification(const Settings& s, const std::string& db) {
  if (s.game.empty() || s.replay.empty()) {
    std::printf("verification: skipped (give --game FILE and --replay FILE)\n");
    return;
  }
  std::ifstream in(s.replay, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::unique_ptr<online::GamesStore> store = online::StoreOpener::open(db, 1);
  online::AccountRow a{online::Secrets::randomHex(8), "Verify", 0, online::Secrets::hashSecret("x")};
  // The account comes first because the jobs below carry its id.
  store->createAccount(a, 0);
  for (int i = 0; i < s.verifyJobs; ++i) {
    bool created = false;
    store->addJob({a.id, "verify-job-" + std::to_string(i), online::Secrets::randomHex(16), bytes,
                   online::Secrets::randomHex(32)}, 0, created);
  }
  online::Verifier verifier(online::VerifierSettings{{s.game}, 600, 65536});
  // The worker's clock stands still at 0, the same value passed when the account and the jobs were
  // stored.
  auto wall = [] { return std::int64_t(0); };
  // One worker, one job at a time: the re-run is one process on one core.
  online::VerifierWorker worker(*store, verifier, online::WorkerSettings{3600000, 1, s.verifyJobs, true}, wall);
  std::atomic<bool> stop{false};
  const auto t0 = Clock::now();
  const int done = worker.run(stop);
  const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  std::printf("%-34s %d jobs in %.1f s: %.2f jobs/s per worker core (%.2f s a game)\n", "verification", done, seconds,
              done / seconds, seconds / std::max(1, done));
}

void board(const Settings& s, const std::string& db, int port) {
  if (db.rfind("postgresql://", 0) != 0) {
    std::printf("board: skipped (a million accounts are loaded into PostgreSQL only: run under tools/pg-cluster)\n");
    return;
  }
  {
    pqxx::connection c(db);
    pqxx::work w(c);
    const auto t0 = Clock::now();
    // Totals skewed as a real board's are: most players low, a few high.
    w.exec_params(
        "INSERT INTO accounts (seq, id, name, token_hash, total, created_ms) "
        "SELECT nextval('accounts_seq_gen'), lpad(to_hex(g), 16, 'e'), 'Player ' || (1000 + g % 9000), "
        "encode(sha256(convert_to(lpad(to_hex(g), 32, 'a'), 'UTF8')), 'hex'), floor(power(random(), 3) * 200000)::bigint, 0 "
        "FROM generate_series(1, $1) AS g",
        s.accounts);
    w.commit();
    // VACUUM can't run inside a transaction block, hence the nontransaction, opened once the
    // insert is committed. ANALYZE refreshes the planner's statistics after the bulk load.
    pqxx::nontransaction v(c);
    v.exec("VACUUM ANALYZE accounts");
    std::printf("%-34s %ld accounts in %.1f s\n", "board: accounts loaded", s.accounts, ms(Clock::now() - t0) / 1000);
  }
  std::vector<double> anon, mine;
  std::mutex m;
  std::atomic<int> next{0}, failed{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      httplib::Client c("127.0.0.1", port);
      c.set_keep_alive(true);
      std::vector<double> a, b;
      // rand_r keeps its state in this variable, so each thread has its own repeatable sequence of
      // accounts.
      unsigned seed = 1234u + unsigned(t);
      for (int i = next++; i < s.boardQueries; i = next++) {
        const long g = 1 + long(rand_r(&seed)) % s.accounts;
        // The token the load gave account g: lpad(to_hex(g), 16, 'e') "." lpad(to_hex(g), 32, 'a').
        char hex[32];
        // Account 255 is ff in hex, so its token is fourteen e's and ff, a dot, then thirty a's
        // and ff. The table stores only the SHA-256 of the second part.
        std::snprintf(hex, sizeof hex, "%lx", g);
        const std::string token =
            std::string(16 - std::strlen(hex), 'e') + hex + "." + std::string(32 - std::strlen(hex), 'a') + hex;
        const auto t0 = Clock::now();
        // Every fourth query is anonymous: 500 of the default 2000. The other 1500 sign in and
        // also count as failed when the reply has no "me" entry.
        httplib::Result r = (i % 4 == 0) ? c.Get("/v1/board") : c.Get("/v1/board", bearer(token));
        if (!r || r->status != 200 || (i % 4 != 0 && nlohmann::json::parse(r->body)["me"].is_null())) ++failed;
        (i % 4 == 0 ? a : b).push_back(ms(Clock::now() - t0));
      }
      std::lock_guard lock(m);
      anon.insert(anon.end(), a.begin(), a.end());
      mine.insert(mine.end(), b.begin(), b.end());
    });
  for (std::thread& t : threads) t.join();
  figures("board: top 10 (no sign-in)", anon);
  figures("board: top, rank and around", mine);
  std::printf("%-34s %d\n", "board: failed queries", failed.load());
}

}  // namespace

int main(int argc, char** argv) {
  Settings s;
  // Options are read in pairs, so a last flag without a value is ignored, as is an unknown flag
  // with its value. Counts are raised to at least 1, which i % s.players depends on.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i], v = argv[i + 1];
    if (a == "--players") s.players = std::max(1, std::atoi(v.c_str()));
    else if (a == "--games") s.games = std::max(1, std::atoi(v.c_str()));
    else if (a == "--accounts") s.accounts = std::max(1L, std::atol(v.c_str()));
    else if (a == "--board-queries") s.boardQueries = std::max(1, std::atoi(v.c_str()));
    else if (a == "--verify-jobs") s.verifyJobs = std::max(1, std::atoi(v.c_str()));
    else if (a == "--game") s.game = v;
    else if (a == "--replay") s.replay = v;
  }
  const char* pg = std::getenv("ZORVIKA_TEST_PG_URL");
  const std::string file = (std::filesystem::temp_directory_path() / ("zorvika-load-" + online::Secrets::randomHex(4) + ".db")).string();
  // An empty variable counts as unset and selects the SQLite file.
  const std::string db = pg && *pg ? std::string(pg) : "sqlite:" + file;
  std::printf("store: %s\n", pg && *pg ? "PostgreSQL" : "SQLite");
  {
    Server server(db);
    if (server.port <= 0) {
      std::fprintf(stderr, "GamesServiceLoad: the server did not start\n");
      return 1;
    }
    uploads(s, server.port);
    verification(s, db);
    board(s, db, server.port);
  }
  // The server's scope has closed by now. SQLite may leave the -wal and -shm files beside the
  // database, and removing a file that doesn't exist is no error.
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file + suffix);
  return 0;
}
