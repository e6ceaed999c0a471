// The service with the game itself as the verifier: a game the built-in
// player won, recorded by the game, is counted with its coins and its
// map's achievement; the same replay with one byte changed is refused.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "ServerProcess.h"
#include "StoreBackend.h"
#include "online/Secrets.h"

namespace onlinetest {
namespace {

using nlohmann::json;

// One won game on Biohazard, recorded and exported by the game (once per run).
const std::string& recordedGame() {
  // A static local filled by a lambda that is called on the spot: the game is played on the first
  // call, and the runs for both stores share the bytes. A failure is kept as well, as an empty
  // string, and is not tried again.
  static const std::string bytes = [] {
    // The random suffix, eight hex digits from four bytes, keeps runs at the same time out of each
    // other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zorvika-recorded-" + online::Secrets::randomHex(4));
    std::filesystem::create_directories(dir);
    const std::string store = (dir / "game.db").string();
    const std::string file = (dir / "game.replay").string();
    const std::string game = ZORVIKA_GAME;
    const std::string play = game + " --headless --store " + store +
                             " --set zorv_currentLvl=1 --scene 1 --autoplay --until 190 --events /dev/null >/dev/null";
    const std::string exportIt = game + " replay-export " + store + " 1 " + file + " >/dev/null";
    std::string out;
    // The export reads the store that the play wrote, so it runs only if the play ended with
    // status 0. If either command fails, out stays empty.
    if (std::system(play.c_str()) == 0 && std::system(exportIt.c_str()) == 0) {
      std::ifstream in(file, std::ios::binary);
      out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Reached on failure too; the bytes are already in memory by now.
    std::filesystem::remove_all(dir);
    return out;
  }();
  return bytes;
}

class ServerRealGameTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override { ONLINE_NEED(backend); }
  StoreBackend backend{GetParam()};
};

// Both uploads come from one account, so its total shows at the end whether the changed replay
// added anything to the real win.
TEST_P(ServerRealGameTest, AWonGameCountsItsCoinsAndATamperedOneNothing) {
  const std::string& replay = recordedGame();
  ASSERT_FALSE(replay.empty()) << "the game recorded no replay";
  std::vector<std::string> args = serveArgs(backend.address());
  // The server verifies with the same game program that recorded the replay.
  for (const char* a : {"--workers", "1", "--game", ZORVIKA_GAME}) args.emplace_back(a);
  ServerProcess server(args);
  ASSERT_GT(server.port(), 0);
  httplib::Client c("127.0.0.1", server.port());
  c.set_read_timeout(10);
  const json me = json::parse(c.Post("/v1/accounts", "", "application/json")->body);
  const httplib::Headers auth = {{"Authorization", "Bearer " + me["token"].get<std::string>()}};
  // A copy, because the recorded bytes are shared with the run on the other store.
  std::string tampered = replay;
  // XOR with a nonzero value changes the byte whatever it was, for example 0x00 to 0x55, and
  // leaves the length as it is.
  tampered[tampered.size() / 2] = static_cast<char>(tampered[tampered.size() / 2] ^ 0x55);
  auto upload = [&](const std::string& key, const std::string& bytes) {
    // Copies the login headers, so the key added for one upload does not stay for the next.
    httplib::Headers h = auth;
    h.emplace("Idempotency-Key", key);
    return json::parse(c.Post("/v1/games", h, bytes, "application/octet-stream")->body)["job"].get<std::string>();
  };
  const std::string won = upload("recorded-win", replay);
  const std::string bad = upload("recorded-bad", tampered);
  auto settled = [&](const std::string& job) {
    json s;
    for (int i = 0; i < 300; ++i) {
      s = json::parse(c.Get(("/v1/games/" + job).c_str(), auth)->body);
      if (s["state"] != "pending") break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return s;
  };
  const json counted = settled(won);
  // Ends the test and prints the whole reply, since the checks below use the coins of a counted
  // game.
  ASSERT_EQ(counted["state"], "counted") << counted.dump();
  EXPECT_GT(counted["coins"].get<int>(), 0);
  const json refused = settled(bad);
  EXPECT_EQ(refused["state"], "refused");
  EXPECT_FALSE(refused["reason"].get<std::string>().empty());
  const json after = json::parse(c.Get("/v1/me", auth)->body);
  // The coin count depends on how the game was played, so the total is compared with the job's own
  // figure and not with a fixed number.
  EXPECT_EQ(after["total"], counted["coins"]);
  // The achievement carries the name of the map that the win opened, not of the one played.
  EXPECT_EQ(after["achievements"], json::array({"achievement_road"}));
}

INSTANTIATE_TEST_SUITE_P(Stores, ServerRealGameTest, ::testing::Values("sqlite", "postgresql"));

}  // namespace
}  // namespace onlinetest
