// The app's side of the SDK stand-ins, run headless through App: the ad and
// games events as the stream writes them, the overlay widgets that dump
// shows and click closes, the failure switches, settings problems, replays.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/AppRun.h"
#include "app/App.h"
#include "app/SdkHost.h"
#include "app/ZorvikaGame.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "sdk/ads/AdRequest.h"
#include "sdk/ads/Banner.h"
#include "sdk/ads/Interstitial.h"
#include "sdk/ads/RewardedVideo.h"
#include "sdk/games/GamesService.h"

namespace {

using apprun::Json;
using apprun::RunResult;
namespace fs = std::filesystem;

// The device and the extra given here come back in the banner's request event, which a test
// compares as exact text.
ads::AdRequest probeRequest() {
  return ads::AdRequest::Builder().addTestDevice("SIMULATOR").addExtra("max_ad_content_rating", "T").build();
}

// Calls the SDKs as a game would, one button each.
class SdkProbe : public engine::ComponentOf<SdkProbe> {
 public:
  // The names are what a script's press line and the buttons' onClick refer to, so they must match
  // the list in probeScene().
  static void describe(engine::ClassBuilder<SdkProbe>& b) {
    b.handler("Banner", &SdkProbe::banner)
        .handler("Inter", &SdkProbe::inter)
        .handler("ShowInter", &SdkProbe::showInter)
        .handler("Video", &SdkProbe::video)
        .handler("ShowVideo", &SdkProbe::showVideo)
        .handler("SignIn", &SdkProbe::signIn)
        .handler("Post", &SdkProbe::post)
        .handler("Board", &SdkProbe::board);
  }
  void banner() {
    // Kept in a member so that the probe still owns the banner after this call, through its load
    // and while it is on screen.
    banner_ = std::make_shared<ads::Banner>("unit", ads::AdSize::FullWidth, ads::AdPosition::Top);
    banner_->load(probeRequest());
  }
  void inter() {
    inter_ = std::make_shared<ads::Interstitial>("unit");
    inter_->load(probeRequest());
  }
  // Needs inter() first: until then the pointer is null.
  void showInter() { inter_->show(); }
  // The rewarded video is one shared instance, so the unit goes in with the load and the probe
  // keeps nothing for it.
  void video() { ads::RewardedVideo::instance()->load(probeRequest(), "unit"); }
  void showVideo() { ads::RewardedVideo::instance()->show(); }
  void signIn() {
    auto& svc = *games::GamesService::current();
    svc.activate();
    // The log is looked up before the call, and the callback captures only that pointer. The
    // answer arrives on another thread and so does not reach through the component.
    engine::Log* log = &engine().log();
    svc.signIn([log](bool ok) { log->write(ok ? "probe in" : "probe out"); });  // from the worker
  }
  // A negative score stands out from the 0 of an empty board and has to survive both the
  // leaderboard screen and the games file. The empty callback means only the event stream tells of
  // the result.
  void post() { games::GamesService::current()->postScore(-5, "board", {}); }
  void board() { games::GamesService::current()->showLeaderboard("board"); }

 private:
  std::shared_ptr<ads::Banner> banner_;
  std::shared_ptr<ads::Interstitial> inter_;
};

std::string probeScene() {
  std::string objects = R"({"name": "Probe", "id": "probe", "components": [{"type": "SdkProbe"}]})";
  // Makes one button for each handler, named after it: "Banner" gives an object BannerButton whose
  // onClick calls Banner on the object with the id "probe".
  for (const char* h : {"Banner", "Inter", "ShowInter", "Video", "ShowVideo", "SignIn", "Post", "Board"})
    objects += std::string(R"(, {"name": ")") + h + R"(Button", "components": [{"type": "Button", "onClick": {"target": "probe", "handler": ")" + h + R"("}}]})";
  return R"({"objects": [)" + objects + "]}";
}

// The real game's settings and classes, plus the probe.
class ProbeGame : public app::ZorvikaGame {
 public:
  void registerClasses(engine::Registry& r) override {
    // The real game's classes come first, and the probe is added under the type name that
    // probeScene() writes.
    ZorvikaGame::registerClasses(r);
    r.declare<SdkProbe>("SdkProbe");
  }
};

// Gives each test a folder of its own with the probe's scene and a copy of the real settings. A
// test may change the settings and then call run() several times; the content stays the same
// between runs while the store is new for each.
class SdkHostRun : public ::testing::Test {
 protected:
  void SetUp() override {
    apprun::writeFile(dir_ / "content/scenes/index.json", R"({"scenes": ["main.json"]})");
    apprun::writeFile(dir_ / "content/scenes/main.json", probeScene());
    // A copy, so that tests can damage the settings without touching those in the source tree.
    settings(apprun::readFile(fs::path(ZORVIKA_SOURCE_DIR) / "content/settings.json"));
  }
  void settings(const std::string& text) { apprun::writeFile(dir_ / "content/settings.json", text); }

  // Runs the whole app in this process, with the script given as its standard input through "-".
  // The extra options come after the fixed ones, and tests that pass their own --store count on
  // the later one being used.
  RunResult run(const std::string& script, std::vector<std::string> extra = {}) {
    ProbeGame game;
    app::AppExtensions ext;
    ext.game = &game;
    // Counts up before use, so the first run gets prefs-1.db. A new store each time keeps scores
    // and sign-ins of one run out of the next; a test that prepares files for the coming run has
    // to name them with runs_ + 1.
    const std::string store = (dir_ / ("prefs-" + std::to_string(++runs_) + ".db")).string();
    std::vector<std::string> args = {"zorvika", "--headless", "--content", (dir_ / "content").string(),
                                     "--store", store, "--script", "-"};
    args.insert(args.end(), extra.begin(), extra.end());
    return apprun::runApp(args, script, ext);
  }

  // "placement action" for every ad event.
  static std::vector<std::string> adActions(const RunResult& r) {
    std::vector<std::string> out;
    for (const auto& e : r.named("ad")) out.push_back(e["placement"].get<std::string>() + " " + e["action"].get<std::string>());
    return out;
  }
  static std::vector<std::string> names(const Json& dump) {
    std::vector<std::string> out;
    for (const auto& o : dump["objects"]) out.push_back(o["name"]);
    return out;
  }
  static bool has(const Json& dump, const std::string& name) {
    auto n = names(dump);
    return std::find(n.begin(), n.end(), name) != n.end();
  }
  // Points into the dump it was given, so the dump must outlive the result. Null means that no
  // object has the name.
  static const Json* object(const Json& dump, const std::string& name) {
    for (const auto& o : dump["objects"])
      if (o["name"] == name) return &o;
    return nullptr;
  }

  apprun::TempDir dir_;
  int runs_ = 0;
};

TEST_F(SdkHostRun, AdEventsCarryTheirFieldsAndOverlaysShowUntilClosed) {
  RunResult r = run(
      "@0.1 press Banner\n@0.2 press Inter\n@2 dump\n@2.1 press ShowInter\n@2.2 dump\n"
      "@2.3 click AdInterstitialClose\n@2.4 dump\n@3 press Video\n@5 press ShowVideo\n@7 dump\n@10.1 dump\n@10.2 quit\n");
  ASSERT_EQ(r.code, 0) << r.err;
  // Banner and interstitial are both asked for before either has loaded, so the list shows the two
  // loads overlapping. The video is watched to its end and gives its reward without a close.
  EXPECT_EQ(adActions(r), (std::vector<std::string>{"banner request", "interstitial request", "banner loaded",
                                                    "interstitial loaded", "interstitial show", "interstitial close",
                                                    "rewarded request", "rewarded loaded", "rewarded show",
                                                    "rewarded rewarded"}));
  const Json request = r.named("ad")[0];
  // Compares the text and not the parsed value, so the order of the fields is held fixed too.
  EXPECT_EQ(request.dump(),
            R"({"t":0.1,"event":"ad","placement":"banner","action":"request","testDevices":["SIMULATOR"],)"
            R"("extras":[["max_ad_content_rating","T"]]})");
  // Asked for at 0.1 and loaded 1.5 s later. The interstitial, asked for at 0.2, is therefore
  // ready at 1.7, before the dump at 2.
  EXPECT_NEAR(r.named("ad")[2]["t"].get<double>(), 1.6, 1e-9);  // the load latency on the virtual clock
  const auto dumps = r.named("dump");
  // The dumps come at 2, 2.2, 2.4, 7 and 10.1 s, in that order, and are indexed below.
  ASSERT_EQ(dumps.size(), 5u);
  EXPECT_TRUE(has(dumps[0], "AdBanner"));
  EXPECT_FALSE(has(dumps[0], "AdInterstitial"));
  EXPECT_TRUE(has(dumps[1], "AdInterstitialClose"));
  EXPECT_FALSE(has(dumps[2], "AdInterstitial"));
  EXPECT_TRUE(has(dumps[2], "AdBanner"));
  const Json* countdown = object(dumps[3], "AdVideoCountdown");
  ASSERT_NE(countdown, nullptr);
  // The dump at 7 s is 2 s into a video shown at 5 s, so with 3 s to go the whole lasts 5 s. By
  // 10.1 s it has ended and its overlay is gone.
  EXPECT_EQ((*countdown)["widgets"]["text"]["content"], "Reward in 3 s");
  EXPECT_FALSE(has(dumps[4], "AdVideo"));
}

TEST_F(SdkHostRun, VideoClosedEarlyGrantsNothingAndNoFillLoadsNothing) {
  // Closed 1 s into the video. The run goes on to 9 s, long past the time the reward would have
  // come, so its absence from the list means it was not granted.
  RunResult early = run("@0 press Video\n@2 press ShowVideo\n@3 click AdVideoClose\n@9 quit\n");
  EXPECT_EQ(adActions(early), (std::vector<std::string>{"rewarded request", "rewarded loaded", "rewarded show",
                                                        "rewarded close"}));
  // With no fill both loads fail before 3 s. The show after that adds no event and puts nothing on
  // the screen.
  RunResult empty = run("@0 press Banner\n@0 press Video\n@3 press ShowVideo\n@3 dump\n@4 quit\n", {"--ad-fill", "fail"});
  EXPECT_EQ(adActions(empty), (std::vector<std::string>{"banner request", "rewarded request", "banner failed",
                                                        "rewarded failed"}));
  EXPECT_FALSE(has(empty.named("dump")[0], "AdBanner"));
  EXPECT_FALSE(has(empty.named("dump")[0], "AdVideo"));
}

// Follows a sign-in, a score and the leaderboard through the event stream, and checks that each
// call's result comes as an event of its own, possibly after later calls.
TEST_F(SdkHostRun, GamesCallsResultsAndTheLeaderboardScreen) {
  RunResult r = run("@0 press SignIn\n@1 press Post\n@1 press Board\n@1.1 dump\n@1.2 click GamesLeaderboardClose\n"
                    "@1.3 dump\n@2 quit\n");
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<std::string> lines;
  for (const auto& e : r.named("games")) {
    Json body = e;
    // Time and event name are taken out of a copy, so that the comparison is about the calls,
    // their values and their order.
    body.erase("t");
    body.erase("event");
    lines.push_back(body.dump());
  }
  // The score's result comes last, after the board was closed at 1.2 s, although the score was
  // posted at 1 s: the game does not wait for it.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       R"({"call":"activate"})", R"({"call":"signIn"})", R"({"call":"signInResult","ok":true})",
                       R"({"call":"postScore","score":-5,"leaderboard":"board"})",
                       R"({"call":"showLeaderboard","leaderboard":"board"})",
                       R"({"call":"closeLeaderboard"})", R"({"call":"postScoreResult","ok":true})"}));
  ASSERT_EQ(r.named("log").size(), 1u);
  EXPECT_EQ(r.named("log")[0]["line"], "probe in");
  const auto dumps = r.named("dump");
  const Json* best = object(dumps[0], "GamesLeaderboardBest");
  ASSERT_NE(best, nullptr);
  // The board already shows the new score at 1.1 s, before the result of posting it has arrived.
  EXPECT_EQ((*best)["widgets"]["text"]["content"], "Your best: -5");
  EXPECT_FALSE(has(dumps[1], "GamesLeaderboard"));

  RunResult failed = run("@0 press SignIn\n@1 quit\n", {"--games-signin", "fail"});
  // Index 2 is the sign-in's result, after activate and signIn. The probe's callback is called for
  // a failure too, with false.
  EXPECT_EQ(failed.named("games")[2]["ok"], false);
  EXPECT_EQ(failed.named("log")[0]["line"], "probe out");
}

TEST_F(SdkHostRun, BadSettingsAreNamedAndTurnOnlyTheirServiceOff) {
  Json s = Json::parse(apprun::readFile(dir_ / "content/settings.json"));
  // Two faults in two services at once: both must be named in the same run and not just the first
  // one found.
  s["ads"]["bannerUnitId"] = "not-a-unit";
  s["gamesService"].erase("achievement_tube");
  settings(s.dump());
  RunResult r = run("@0 quit\n");
  EXPECT_NE(r.err.find("settings: ads.bannerUnitId is malformed"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("settings: gamesService.achievement_tube is missing in "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("/settings.json\n"), std::string::npos) << "the file is named: " << r.err;
  EXPECT_NE(r.err.find("running without ads"), std::string::npos) << r.err;

  // Starts again from the real settings, since the copy in the folder still has both faults from
  // the first part.
  s = Json::parse(apprun::readFile(fs::path(ZORVIKA_SOURCE_DIR) / "content/settings.json"));
  s["gamesService"]["leaderboard_zorvika_leaderboard"] = "short";
  settings(s.dump());
  RunResult adsOnly = run("@0 press Banner\n@0.5 quit\n");
  // The fault is now in the games service alone. The banner is still requested, and the error text
  // must not mention ads at all.
  EXPECT_EQ(adActions(adsOnly), (std::vector<std::string>{"banner request"}));
  EXPECT_EQ(adsOnly.err.find("ads"), std::string::npos) << adsOnly.err;
  EXPECT_NE(adsOnly.err.find("running without the games service"), std::string::npos) << adsOnly.err;
}

// The server is a setting; the command line may point elsewhere or at none.
TEST_F(SdkHostRun, GamesServerComesFromTheSettingsOrTheCommandLine) {
  struct Case {
    Json setting;  // null: absent
    std::vector<std::string> args;
    std::string says;  // empty: plays alone, nothing said
  };
  const Case cases[] = {
      {nullptr, {}, ""},
      {"", {}, ""},
      {"http://127.0.0.1:9", {}, "zorvika: games service online at http://127.0.0.1:9\n"},
      {"127.0.0.1:9", {}, "settings: gamesServer is malformed (expected an address like http://127.0.0.1:8080"},
      {42, {}, "settings: gamesServer is malformed (expected text)"},
      {"http://127.0.0.1:9", {"--games-server", "none"}, ""},
      {nullptr, {"--games-server", "http://127.0.0.1:10/"}, "zorvika: games service online at http://127.0.0.1:10\n"},
  };
  for (const Case& c : cases) {
    Json s = Json::parse(apprun::readFile(fs::path(ZORVIKA_SOURCE_DIR) / "content/settings.json"));
    // A null setting leaves the key out altogether instead of writing null into the file.
    if (!c.setting.is_null()) s["gamesServer"] = c.setting;
    settings(s.dump());
    RunResult r = run("@0 quit\n", c.args);
    EXPECT_EQ(r.code, 0) << c.setting << ": " << r.err;
    // Two different texts cannot begin at the same place, so the positions are equal only when
    // neither is found: no complaint about the setting and no server in use.
    if (c.says.empty()) EXPECT_EQ(r.err.find("gamesServer"), r.err.find("online at")) << c.setting << ": " << r.err;
    else EXPECT_NE(r.err.find(c.says), std::string::npos) << c.setting << ": " << r.err;
  }
}

TEST_F(SdkHostRun, SameScriptSameEvents) {
  const std::string script = "@0 press Banner\n@0 press Video\n@0 press SignIn\n@1.6 press ShowVideo\n@8 quit\n";
  // Keeps each event whole, with its time, so two runs must agree on when things happened as well
  // as on their order. The sign-in answers from a worker, and the probe's log line is included to
  // cover that.
  auto sdkEvents = [](const RunResult& r) {
    std::string out;
    for (const auto& e : r.events)
      if (e["event"] == "ad" || e["event"] == "games" || e["event"] == "log") out += e.dump() + "\n";
    return out;
  };
  // Each run has its own store, so the second cannot differ because of scores or a sign-in left by
  // the first.
  EXPECT_EQ(sdkEvents(run(script)), sdkEvents(run(script)));
}

// The probe's best on "board" in a games file, or nothing.
std::optional<int> boardBest(const fs::path& games) {
  std::optional<int> best;
  sqlite3* db = nullptr;
  sqlite3_stmt* st = nullptr;
  // Each step runs only if the one before it worked. Opened for reading only, a missing file is
  // not created and simply gives no value.
  if (sqlite3_open_v2(games.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "SELECT best FROM scores WHERE leaderboard = 'board'", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    best = sqlite3_column_int(st, 0);
  // The statement has to go before its connection, which cannot close while one is open. Both
  // calls accept null, so this also cleans up after an open or a prepare that failed.
  sqlite3_finalize(st);
  sqlite3_close(db);
  return best;
}

// A store folder not made yet, and a name that SQLite could read as a URI.
TEST_F(SdkHostRun, GamesFileSitsBesideTheStoreWhateverItsName) {
  const fs::path cwd = fs::current_path();
  // The second store's name is relative, so the run has to start inside the test's folder for its
  // files to land there.
  fs::current_path(dir_ / "");
  struct Case {
    std::string store;
    fs::path games;
  };
  // The ending moves behind ".games": p.db gives p.games.db in the same folder. The second name
  // must be taken letter for letter, with "file:" as part of the file's name.
  const Case cases[] = {{(dir_ / "new/folder/p.db").string(), dir_ / "new/folder/p.games.db"},
                        {"file:abc.db", dir_ / "file:abc.games.db"}};
  for (const auto& c : cases) {
    RunResult r = run("@0 press SignIn\n@1 press Post\n@1.5 quit\n", {"--store", c.store});
    EXPECT_EQ(r.code, 0) << c.store << ": " << r.err;
    // Reading -5 back shows that the file was made at the expected place, and that it holds the
    // score posted in this run.
    EXPECT_EQ(boardBest(c.games), -5) << c.store << ": " << r.err;
  }
  // This is where the scores would be if the name had been read as a URI.
  EXPECT_FALSE(fs::exists(dir_ / "abc.games.db"));
  // The working folder belongs to the whole process, so it is put back for the tests that follow.
  // The checks above are EXPECTs, which do not leave the test before this line.
  fs::current_path(cwd);
}

// Hostile files beside the store and in the content folder: each is named in
// one line and the game plays on.
TEST_F(SdkHostRun, HostileSideFilesAreNamedAndTheGamePlays) {
  const fs::path settingsFile = dir_ / "content/settings.json";
  // Makes a database file and runs the statements in it one after another. Results are ignored; a
  // statement that failed would show later as a wrong message.
  auto sql = [](const fs::path& file, const char* text) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, text, nullptr, nullptr, nullptr);
    sqlite3_close(db);
  };
  struct Case {
    std::string name;
    // Gets the path at which the coming run will look for its games file. The settings cases
    // ignore it and replace the settings file instead.
    std::function<void(const fs::path& games)> make;
    std::string message;
    bool movedAside = false;
  };
  // The games cases come ever closer to a real file: another layout, another program's id, the
  // right id with a table too many, then the right tables with a blob where text belongs. The huge
  // settings file has 2097152 x's and 9 bytes of JSON around them, which makes the 2097161 in its
  // message.
  const Case cases[] = {
      {"games NULL id", [&](const fs::path& g) { sql(g, "CREATE TABLE scores(leaderboard TEXT, best INTEGER);"
                                                    "CREATE TABLE achievements(id TEXT, progress REAL);"
                                                    "INSERT INTO scores VALUES (NULL, 7);"); },
       "is not a games file (an SQLite database of another program); moved it aside to ", true},
      {"games foreign", [&](const fs::path& g) { sql(g, "PRAGMA application_id = 42; CREATE TABLE notes(body TEXT);"
                                                    "INSERT INTO notes VALUES ('mine');"); },
       "is not a games file (an SQLite database of another program); moved it aside to ", true},
      {"games unknown table", [&](const fs::path& g) { sql(g, "PRAGMA application_id = 1514619213;"
                                                    "CREATE TABLE scores(leaderboard TEXT PRIMARY KEY NOT NULL, best INTEGER NOT NULL);"
                                                    "CREATE TABLE achievements(id TEXT PRIMARY KEY NOT NULL, progress REAL NOT NULL);"
                                                    "CREATE TABLE extra(x);"); },
       "is not a games file (tables not as the games service makes them); moved it aside to ", true},
      {"games online row", [&](const fs::path& g) { sql(g, "PRAGMA application_id = 1514619213;"
                                                    "CREATE TABLE scores(leaderboard TEXT PRIMARY KEY NOT NULL, best INTEGER NOT NULL);"
                                                    "CREATE TABLE achievements(id TEXT PRIMARY KEY NOT NULL, progress REAL NOT NULL);"
                                                    "CREATE TABLE online(server TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL, "
                                                    "PRIMARY KEY(server, key));"
                                                    "INSERT INTO online VALUES ('http://h', 'token', X'07');"); },
       "is not a games file (rows without an id or with a value of the wrong type); moved it aside to ", true},
      {"games bytes", [&](const fs::path& g) { apprun::writeFile(g, std::string(8192, '\x5a')); },
       "is not a games file (file is not a database); moved it aside to ", true},
      {"games read-only", [&](const fs::path& g) {
         // The file has to exist before its permissions can be changed. The next line replaces
         // them all, leaving the owner only reading.
         sql(g, "SELECT 1;");
         fs::permissions(g, fs::perms::owner_read);
       }, "it is read-only; scores are kept for this run only"},
      {"settings folder", [&](const fs::path&) { fs::remove(settingsFile); fs::create_directory(settingsFile); },
       "settings.json cannot be read: it is a folder, not a settings file"},
      {"settings FIFO", [&](const fs::path&) { fs::remove(settingsFile); ASSERT_EQ(::mkfifo(settingsFile.c_str(), 0600), 0); },
       "settings.json cannot be read: it is a FIFO, not a settings file"},
      {"settings huge", [&](const fs::path&) { settings("{\"a\": \"" + std::string(2 << 20, 'x') + "\"}"); },
       "settings.json cannot be read: it has 2097161 bytes, more than the 1048576 a settings file may have"},
  };
  for (const auto& c : cases) {
    // An earlier case may have left a folder or a FIFO at this path. Writing to a FIFO that nobody
    // reads would wait for ever, so whatever is there is removed first.
    fs::remove_all(settingsFile);
    settings(apprun::readFile(fs::path(ZORVIKA_SOURCE_DIR) / "content/settings.json"));
    // As root, permissions stop no write.
    if (c.name == "games read-only" && ::geteuid() == 0) continue;
    // run() counts up before it names the store, so the next run's file carries runs_ + 1. A
    // skipped case does not count up, and the name still fits.
    const fs::path games = dir_ / ("prefs-" + std::to_string(runs_ + 1) + ".games.db");
    c.make(games);
    // Read before the run, which moves the file away and starts a new one under the same name.
    const std::string before = apprun::readFile(games);
    // Settings that cannot be read turn the games service off: nothing to post to.
    const bool gamesCase = c.name.rfind("games", 0) == 0;
    RunResult r = run(gamesCase ? "@0 press SignIn\n@1 press Post\n@1.5 quit\n" : "@0.2 quit\n");
    EXPECT_EQ(r.code, 0) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
    // The scene is loaded exactly once whatever was wrong with the file, so the game did start.
    EXPECT_EQ(r.named("scene").size(), 1u) << c.name;
    if (!c.movedAside) continue;
    // 18 is the length of the text searched for, so this is where the new path begins. The path is
    // taken up to the next space and must not contain one itself.
    const auto at = r.err.find("moved it aside to ") + 18;
    const fs::path aside = r.err.substr(at, r.err.find(' ', at) - at);
    EXPECT_EQ(apprun::readFile(aside), before) << c.name << ": moved byte for byte";
    // The old file is gone from this place, so the score posted in the run can only be in the new
    // one.
    EXPECT_EQ(boardBest(games), -5) << c.name << ": the score is in a fresh games file";
  }
}

// Only the last ending is exchanged and the folder is kept. A store without an ending gets
// .games.db added.
TEST(SdkHostFiles, GamesFileSitsBesideTheStore) {
  EXPECT_EQ(app::SdkHost::gamesFile("/data/zorvika/prefs.db"), fs::path("/data/zorvika/prefs.games.db"));
  EXPECT_EQ(app::SdkHost::gamesFile("store"), fs::path("store.games.db"));
}

}  // namespace

namespace {

// The real game and content, headless, with `extra` options and a script.
RunResult playGame(std::vector<std::string> extra, const std::string& script) {
  // A new folder for each call, so every game begins from an empty store but for what its options
  // set.
  apprun::TempDir dir;
  app::ZorvikaGame game;
  app::AppExtensions ext;
  ext.game = &game;
  const std::string store = (dir / "p.db").string();
  const std::string content = (fs::path(ZORVIKA_SOURCE_DIR) / "content").string();
  // The seed and the date are fixed, so neither chance nor the day on which the tests run changes
  // what the game does.
  std::vector<std::string> args = {"zorvika", "--headless", "--seed", "3", "--today", "2024-05-01", "--content",
                                   content, "--store", store, "--script", "-"};
  args.insert(args.end(), extra.begin(), extra.end());
  return apprun::runApp(args, script, ext);
}

std::vector<std::string> adLines(const RunResult& r) {
  std::vector<std::string> out;
  for (const auto& e : r.named("ad")) {
    std::string line = e["placement"].get<std::string>();
    line.append(1, ' ').append(e["action"].get<std::string>());
    // Only events that have extras get them added, as JSON: the requests show the content rating
    // they were made with, and the other lines stay short.
    if (e.contains("extras")) line.append(1, ' ').append(e["extras"].dump());
    out.push_back(line);
  }
  return out;
}

// The year and the consent are given after 1 s in which nothing may be requested. The whole list
// is compared, so a request made earlier, without the rating that follows from the answer, would
// show as an extra line. A load takes 1.5 s, so even one begun at 1.2 s is done before the quit at
// 3 s.
TEST(SdkHostGame, FirstStartRequestsNoAdUntilTheAgeGateIsAnswered) {
  RunResult r = playGame({}, "@1 type InputFieldYear 1990\n@1 press OnClickConfirmYear\n@1.2 press OnClickEuConsentYes\n"
                             "@3 quit\n");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(adLines(r), (std::vector<std::string>{R"(banner request [["max_ad_content_rating","MA"]])",
                                                  R"(rewarded request [["max_ad_content_rating","MA"]])",
                                                  "banner loaded", "rewarded loaded", "banner destroy"}));
}

// The options put the store in the state after a won level, and the script then goes through the
// level list to the leaderboard and the login dialog.
TEST(SdkHostGame, WonGameBackInTheMenuShowsOneInterstitialAndTheLeaderboard) {
  RunResult r = playGame({"--set", "zorv_notFirstTime=1", "--set", "zorvShowLvl=1", "--set", "RoadUnLocked=1",
                          "--set", "zorv_currentLvl=2", "--set-string", "zorv_max_ad_content_rating=PG", "--set",
                          "zorv_npa=1", "--set", "zorv_allTimeScore=4321"},
                         "@0.4 press HideLevels\n@0.5 press OnLeaderboardClick\n@0.6 press OnLoginClick\n"
                         "@2.5 quit\n");
  ASSERT_EQ(r.code, 0) << r.err;
  int shows = 0;
  // Adds 1 for each matching line, so a second interstitial would fail the test just as a missing
  // one would.
  for (const auto& line : adLines(r)) shows += line == "interstitial show";
  EXPECT_EQ(shows, 1);
  std::vector<std::string> calls, logs;
  for (const auto& e : r.named("games")) calls.push_back(e["call"]);
  for (const auto& e : r.named("log")) logs.push_back(e["line"]);
  // The sign-in from the login dialog opens the board with the total, and
  // reports the unlocked Road again.
  EXPECT_EQ(calls, (std::vector<std::string>{"setDebugLog", "activate", "signIn", "signInResult", "postScore",
                                             "showLeaderboard", "reportProgress", "postScoreResult",
                                             "reportProgressResult"}));
  // Index 4 is the postScore in the list above. Its score is the all-time total that the options
  // put into the store.
  EXPECT_EQ(r.named("games")[4]["score"], 4321);
  EXPECT_EQ(logs, (std::vector<std::string>{"Login Sucess", "Update Score Success", "Update achievement Success"}));
  // The sign-in is written to the store, so it outlasts the run.
  EXPECT_EQ(r.prefs()["zorv_signedGooglePlay"], 1);
}

// Starts straight in scene 1 with nobody playing, so the game is lost and the offer is up by the
// time the video is pressed at 20.5 s.
TEST(SdkHostGame, LostGameContinuedByAWatchedVideo) {
  RunResult r = playGame({"--set", "zorv_currentLvl=1", "--set", "OverallScore=200", "--scene", "1", "--set-string",
                          "zorv_max_ad_content_rating=MA", "--set", "zorv_npa=0"},
                         "@20.5 press OnClickWatchVideo\n@23 dump\n@26 dump\n@27 quit\n");
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<std::string> actions;
  for (const auto& e : r.named("ad")) actions.push_back(e["action"]);
  // A second request follows the reward, so that another video is ready for the next offer.
  EXPECT_EQ(actions, (std::vector<std::string>{"request", "loaded", "show", "rewarded", "request", "loaded"}));
  // Looks at whether the dialog's image is enabled, because an object can be in the dump while it
  // is hidden. A dump without the dialog counts as not shown.
  auto dialogShown = [](const Json& dump) {
    for (const auto& o : dump["objects"])
      if (o["name"] == "ContinueDialog") return o["widgets"]["image"]["enabled"].get<bool>();
    return false;
  };
  const auto dumps = r.named("dump");
  ASSERT_EQ(dumps.size(), 2u);
  // A video started at 20.5 s lasts 5 s, to 25.5 s. The dump at 23 s therefore falls within it,
  // and the one at 26 s comes after the reward has closed the offer.
  EXPECT_TRUE(dialogShown(dumps[0]));  // the video plays over the offer
  EXPECT_FALSE(dialogShown(dumps[1]));
  EXPECT_EQ(r.prefs()["OverallScore"], 200);  // free: the balance is untouched
}

}  // namespace
