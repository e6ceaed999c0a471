// The server and its workers as real processes on loopback, on each store:
// two players meet on the board, and a server or a worker killed in the
// middle of its work loses nothing and counts nothing twice.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "FakeReplay.h"
#include "ServerProcess.h"
#include "StoreBackend.h"

namespace onlinetest {
namespace {

using nlohmann::json;

// Every test gets its own backend, named by the test parameter, and talks to the processes over
// HTTP. The helpers are static and take the port on each call because a restarted server may
// listen on another one.
class ServerProcessTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override { ONLINE_NEED(backend); }

  // Sends one request on a new connection, so nothing is carried over from a server that has since
  // been killed. An empty token or key leaves its header out, and a method other than GET goes out
  // as a POST. The result is the parsed body, or a null value when there was no answer or the body
  // was empty.
  static json send(int port, const std::string& method, const std::string& path, const std::string& token = "",
                   const std::string& body = "", const std::string& key = "", int* status = nullptr) {
    httplib::Client c("127.0.0.1", port);
    c.set_connection_timeout(5);
    c.set_read_timeout(5);
    httplib::Headers h;
    if (!token.empty()) h.emplace("Authorization", "Bearer " + token);
    if (!key.empty()) h.emplace("Idempotency-Key", key);
    httplib::Result r = method == "GET" ? c.Get(path.c_str(), h)
                                        : c.Post(path.c_str(), h, body, "application/octet-stream");
    // Status 0 stands for no answer at all, which keeps it apart from an HTTP error.
    if (status) *status = r ? r->status : 0;
    return r && !r->body.empty() ? json::parse(r->body) : json();
  }
  static json signUp(int port) { return send(port, "POST", "/v1/accounts"); }
  // Polls a job until it leaves "pending" (at most 15 s).
  static json settled(int port, const std::string& token, const std::string& job) {
    json s;
    for (int i = 0; i < 300; ++i) {
      s = send(port, "GET", "/v1/games/" + job, token);
      // If no answer came, s is null and its "state" is null too, which differs from "pending" and
      // ends the polling at once. After the last round the pending reply is returned as it is, so
      // the caller's own check fails.
      if (s["state"] != "pending") break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return s;
  }
  // The worker gets the same store address as the server; that store is where the two meet. Extra
  // options go after the common ones.
  std::vector<std::string> workerArgs(const std::vector<std::string>& more) {
    std::vector<std::string> a = {"worker", "--db", backend.address(), "--game", fakeGamePath(), "--time-cap", "20"};
    a.insert(a.end(), more.begin(), more.end());
    return a;
  }

  // A member of the fixture, so it outlives the server and worker processes, which are locals of
  // the test bodies.
  StoreBackend backend{GetParam()};
};

TEST_P(ServerProcessTest, TwoPlayersUploadAndSeeEachOtherOnTheBoard) {
  std::vector<std::string> args = serveArgs(backend.address());
  // "--game" has to stay last here, since the path pushed next is its value.
  for (const char* a : {"--workers", "2", "--game"}) args.emplace_back(a);
  args.push_back(fakeGamePath());
  ServerProcess server(args);
  ASSERT_GT(server.port(), 0);
  const json ann = signUp(server.port());
  const json bob = signUp(server.port());
  const json annJob = send(server.port(), "POST", "/v1/games", ann["token"], FakeReplay{.coins = 70, .claim = 70}.bytes(),
                           "ann-game-1");
  const json bobJob = send(server.port(), "POST", "/v1/games", bob["token"],
                           FakeReplay{.coins = 30, .claim = 30, .nonce = "bob"}.bytes(), "bob-game-1");
  // Both jobs must be settled before the board is read, or a total could still be missing from it.
  EXPECT_EQ(settled(server.port(), ann["token"], annJob["job"])["coins"], 70);
  EXPECT_EQ(settled(server.port(), bob["token"], bobJob["job"])["coins"], 30);
  // Asked with Bob's token, so "me" is his second place with 30, and the first entry around him is
  // Ann with her 70.
  const json board = send(server.port(), "GET", "/v1/board", bob["token"]);
  ASSERT_EQ(board["top"].size(), 2u);
  EXPECT_EQ(board["top"][0]["id"], ann["id"]);
  EXPECT_EQ(board["top"][1]["id"], bob["id"]);
  EXPECT_EQ(board["me"], (json{{"rank", 2}, {"total", 30}}));
  EXPECT_EQ(board["around"][0]["name"], ann["name"]);
}

TEST_P(ServerProcessTest, AServerKilledMidUploadLosesAndDoublesNothing) {
  // Held by pointer so that a second server can take its place on the same store later in the
  // test.
  auto server = std::make_unique<ServerProcess>(serveArgs(backend.address()));
  ASSERT_GT(server->port(), 0);
  const json ann = signUp(server->port());
  const std::string token = ann["token"];
  const std::string bytes = FakeReplay{}.bytes();
  // Half a body on the wire, then the server dies.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_port = htons(static_cast<std::uint16_t>(server->port()));
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
  // Content-Length announces the full size but half of the bytes follow, so the request stays
  // unfinished.
  const std::string head = "POST /v1/games HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token +
                           "\r\nIdempotency-Key: killed-upload\r\nContent-Type: application/octet-stream\r\n"
                           "Content-Length: " + std::to_string(bytes.size()) + "\r\n\r\n" + bytes.substr(0, bytes.size() / 2);
  ASSERT_EQ(write(fd, head.data(), head.size()), ssize_t(head.size()));
  // Gives the server time to read what was sent before it is killed.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // Killed before the socket is closed, so the server dies in the middle of the request and does
  // not first see the client hang up.
  server->kill();
  close(fd);
  server = std::make_unique<ServerProcess>(serveArgs(backend.address()));
  ASSERT_GT(server->port(), 0);
  EXPECT_EQ(send(server->port(), "GET", "/v1/me", token)["total"], 0);  // the account survived, nothing counted
  // The client sends again under the same key, twice (its answer was lost once).
  int status = 0;
  // 202 means a new job was made, which also shows that the half upload left none behind under
  // this key. The repeat below gets 200 and the same job id.
  const json first = send(server->port(), "POST", "/v1/games", token, bytes, "killed-upload", &status);
  EXPECT_EQ(status, 202);
  const json again = send(server->port(), "POST", "/v1/games", token, bytes, "killed-upload", &status);
  EXPECT_EQ(status, 200);
  EXPECT_EQ(again["job"], first["job"]);
  ServerProcess worker(workerArgs({"--until-empty"}));
  EXPECT_EQ(worker.wait(20), 0);
  EXPECT_EQ(settled(server->port(), token, first["job"])["state"], "counted");
  // One default replay earns 40; 80 here would mean that the repeated upload was counted as well.
  EXPECT_EQ(send(server->port(), "GET", "/v1/me", token)["total"], 40);
}

TEST_P(ServerProcessTest, AWorkerKilledMidJobLeavesItToAnotherAndCountsOnce) {
  ServerProcess server(serveArgs(backend.address()));
  ASSERT_GT(server.port(), 0);
  const json ann = signUp(server.port());
  const std::string token = ann["token"];
  // The re-run sleeps 1.5 seconds, which leaves the loop below, looking every 20 ms, time to catch
  // the job while it is running.
  const json job = send(server.port(), "POST", "/v1/games", token, FakeReplay{.sleepSeconds = 1.5}.bytes(), "slow-game");
  // The test opens the store itself, beside the server, to read the job's stored state directly.
  std::unique_ptr<online::GamesStore> store = backend.open();
  {
    ServerProcess doomed(workerArgs({"--lease", "1"}));
    // Killed once it holds the job.
    bool running = false;
    // Up to 200 looks 20 ms apart, about four seconds, and it stops at the first sight of
    // "running".
    for (int i = 0; i < 200 && !running; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      const std::optional<online::JobRow> row = store->job(ann["id"], job["job"]);
      // The row is tested first because the lookup may return nothing.
      running = row && row->state == "running";
    }
    ASSERT_TRUE(running);
    doomed.kill();
  }
  // Work that was begun but not finished must not show in the total.
  EXPECT_EQ(send(server.port(), "GET", "/v1/me", token)["total"], 0);
  // Another worker takes the job once the dead one's lease has run out.
  for (int i = 0; i < 20 && send(server.port(), "GET", "/v1/games/" + std::string(job["job"]), token)["state"] == "pending"; ++i) {
    // With --until-empty a rescuer may find nothing to take while the old lease still holds, and
    // exit. A new one is therefore started on each round, 250 ms after the last ended, for at most
    // 20 rounds.
    ServerProcess rescuer(workerArgs({"--until-empty", "--lease", "1"}));
    rescuer.wait(20);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  EXPECT_EQ(settled(server.port(), token, job["job"])["state"], "counted");
  EXPECT_EQ(send(server.port(), "GET", "/v1/me", token)["total"], 40);
}

INSTANTIATE_TEST_SUITE_P(Stores, ServerProcessTest, ::testing::Values("sqlite", "postgresql"));

}  // namespace
}  // namespace onlinetest
