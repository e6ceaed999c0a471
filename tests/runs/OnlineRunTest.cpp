// The game against the real online games server on loopback: two players on
// two stores play a game each while not signed in (the replays wait in their
// games files), sign in at the next start (the replays go out and the
// server's worker re-runs them), and then each sees the other on the board,
// the second in the window when there is a display.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The server as a child process on a port it picks; stopped by SIGTERM.
class ServerProcess {
 public:
  explicit ServerProcess(const fs::path& dir) : out_(dir / "server.txt") {
    // Appended piece by piece: gcc 12 warns (falsely, -Wrestrict) on "literal" + string.
    std::string db = "sqlite:";
    db += (dir / "server.db").string();
    std::vector<std::string> args = {ZORVIKA_GAMES_SERVER, "serve", "--db", db, "--port", "0", "--workers", "1",
                                     "--game", ZORVIKA_BINARY};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid_, argv[0], &files, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&files);
    // Its first line names the address: at most 10 s.
    for (int i = 0; i < 1000 && pid_ > 0 && url_.empty(); ++i) {
      std::ifstream in(out_);
      std::string line;
      if (std::getline(in, line) && line.find("listening on ") != std::string::npos)
        url_ = line.substr(line.find("http://"));
      else std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ~ServerProcess() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  const std::string& url() const { return url_; }

 private:
  fs::path out_;
  pid_t pid_ = -1;
  std::string url_;
};

struct GameRun {
  int status = -1;
  std::vector<Json> events;
  std::vector<Json> games(const std::string& call) const {
    std::vector<Json> out;
    for (const Json& e : events)
      if (e["event"] == "games" && e["call"] == call) out.push_back(e);
    return out;
  }
  std::vector<std::string> texts(const std::string& prefix) const {
    std::vector<std::string> out;
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
      if ((*it)["event"] != "dump") continue;
      for (const Json& o : (*it)["objects"])
        if (o["name"].get<std::string>().rfind(prefix, 0) == 0 && o["widgets"].contains("text"))
          out.push_back(o["widgets"]["text"]["content"]);
      break;
    }
    return out;
  }
};

GameRun play(const fs::path& dir, const std::string& store, const std::string& script, const std::string& args,
             bool window = false) {
  static int n = 0;
  const std::string tag = std::to_string(++n);
  const fs::path scriptFile = dir / ("s" + tag), events = dir / ("e" + tag);
  std::ofstream(scriptFile) << script;
  std::ostringstream cmd;
  cmd << "'" << ZORVIKA_BINARY << (window ? "'" : "' --headless") << " --store '" << (dir / store).string() << "' --script '"
      << scriptFile.string() << "' --events '" << events.string() << "' " << args << " 2>/dev/null";
  GameRun r;
  r.status = std::system(cmd.str().c_str());
  std::ifstream in(events);
  for (std::string line; std::getline(in, line);) r.events.push_back(Json::parse(line));
  return r;
}

// The board as anyone sees it, once every account on it has a total: at most 60 s.
Json boardOnceCounted(const std::string& url, std::size_t players) {
  httplib::Client client(url);
  client.set_connection_timeout(2, 0);
  client.set_read_timeout(5, 0);
  for (int i = 0; i < 300; ++i) {
    if (auto res = client.Get("/v1/board"); res && res->status == 200) {
      const Json board = Json::parse(res->body, nullptr, false);
      std::size_t counted = 0;
      if (board.is_object() && board["top"].is_array())
        for (const Json& row : board["top"]) counted += row["total"].get<long long>() > 0 ? 1 : 0;
      if (counted >= players) return board;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return {};
}

TEST(OnlineRun, TwoPlayersPlayOfflineThenSeeEachOtherOnTheBoard) {
  const fs::path dir = fs::temp_directory_path() / ("zorvika-online-run-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    ServerProcess server(dir);
    ASSERT_FALSE(server.url().empty()) << "the server did not start";
    std::string online = "--games-server ";
    online.append(server.url()).append(1, ' ');
    std::string menu = online;
    menu.append("--set zorv_notFirstTime=1 --set zorv_signedGooglePlay=1 ")
        .append("--set-string zorv_max_ad_content_rating=MA --set zorv_npa=0");
    for (const char* store : {"a.db", "b.db"}) {
      // A game on Biohazard, straight from its scene: no sign-in, so the replay waits.
      // Each its own seed: the server counts one replay once, whoever sends it.
      const std::string seed = store[0] == 'a' ? "--seed 1 " : "--seed 2 ";
      const GameRun game = play(dir, store, "@0.5 autoplay on\n@40 autoplay off\n@110 press OnClickCancelContinue\n@120 quit\n",
                            std::string(online).append(seed).append("--scene 1 --set zorv_currentLvl=1"));
      ASSERT_EQ(game.games("uploadReplay").size(), 1u) << store;
      EXPECT_TRUE(game.games("uploadResult").empty()) << store;
      // The next start signs in by itself and sends it.
      const GameRun menuRun = play(dir, store, "@2000 quit\n", menu);
      ASSERT_EQ(menuRun.games("uploadResult").size(), 1u) << store;
      EXPECT_EQ(menuRun.games("uploadResult")[0]["state"], "taken") << store;
    }
    const Json board = boardOnceCounted(server.url(), 2);
    ASSERT_FALSE(board.is_null()) << "the worker counted fewer than two games";
    std::vector<std::string> names;
    for (const Json& row : board["top"]) names.push_back(row["name"]);
    // The second player looks in the window where there is a display (tools/test runs these under Xvfb).
    const bool window = std::getenv("DISPLAY") != nullptr;
    for (const char* store : {"a.db", "b.db"}) {
      // A headless clock does not wait for the network: the answers come a
      // few hundred virtual seconds apart at most, in well under a second.
      // The window's clock is the real one.
      const bool inWindow = window && store[0] == 'b';
      const GameRun look = play(dir, store,
                                inWindow ? "@2 press OnLeaderboardClick\n@5 dump\n@5.2 quit\n"
                                         : "@400 press OnLeaderboardClick\n@1200 dump\n@1201 quit\n",
                                menu, inWindow);
      const std::vector<std::string> rows = look.texts("GamesLeaderboardEntry");
      for (const std::string& name : names) {
        const bool shown = std::any_of(rows.begin(), rows.end(), [&](const std::string& r) { return r.find(name) != std::string::npos; });
        EXPECT_TRUE(shown) << store << " does not see " << name;
      }
      const std::vector<std::string> best = look.texts("GamesLeaderboardBest");
      ASSERT_EQ(best.size(), 1u);
      EXPECT_NE(best[0].find(":  #"), std::string::npos) << best[0];  // ranked
    }
  }
  fs::remove_all(dir);
}

}  // namespace
