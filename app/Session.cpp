// Session: the order of a run matters: the store and its observer exist
// before --set writes, and those land before the first scene loads.
#include "app/Session.h"

#include <cmath>
#include <iostream>
#include <sstream>

#include "app/Frontend.h"
#include "app/GameModule.h"
#include "app/RunLoop.h"
#include "app/ScriptRunner.h"
#include "app/SdkHost.h"
#include "app/ContentHash.h"
#include "app/Version.h"
#include "sdk/ads/AdEvent.h"
#include "sdk/games/ScoreBook.h"
#include "engine/audio/server/AudioDevice.h"
#include "engine/store/PrefStore.h"

namespace app {

namespace {

// Keeps the stored type, so an int becomes a JSON number and a string a JSON string. Store events
// and the final prefs event both use it and so write values alike.
nlohmann::ordered_json storeValue(const engine::PrefStore::Value& v) {
  return std::visit([](const auto& x) { return nlohmann::ordered_json(x); }, v);
}

Replay::UiAction::Kind uiKind(ScriptCommand::Kind kind) {
  using K = Replay::UiAction::Kind;
  return kind == ScriptCommand::Kind::Click ? K::Click : kind == ScriptCommand::Kind::Type ? K::Type : K::Press;
}

}  // namespace

// Only stores its arguments; files, store and engine are opened in start(). `extensions`, `out`
// and `err` are kept as references and must outlive the session.
Session::Session(Options options, engine::EngineConfig config, std::vector<ScriptCommand> script,
                 const AppExtensions& extensions, std::ostream& out, std::ostream& err)
    : options_(std::move(options)), config_(std::move(config)), script_(std::move(script)), extensions_(extensions),
      out_(out), err_(err) {}

void Session::playReplay(Replay replay) {
  // What the recorded game read from the command line comes from the replay.
  options_.scene = replay.scene;
  options_.seed = replay.seed;
  options_.fps = replay.clock.fps;
  options_.adFill = replay.adFill;
  options_.gamesSignIn = replay.gamesSignIn;
  options_.today = engine::Date{replay.year, replay.month, replay.day};
  options_.writes.clear();
  options_.autoplay.clear();
  options_.screenWidth = replay.screenWidth;  // a watching window opens at the recorded size
  options_.screenHeight = replay.screenHeight;
  player_ = std::make_unique<ReplayPlayer>(std::move(replay), extensions_.game);
}

// Tears down users before what they use: the loop refers to the runner, frontend and engine. The
// explicit resets also end the engine while storeNotice_ still exists; by member order alone the
// notice, declared later, would go first. The SDK host and event stream follow as ordinary
// members.
Session::~Session() {
  if (sdk_) sdk_->halt();  // no SDK callback may reach the game while it goes
  loop_.reset();
  script_runner_.reset();
  frontend_.reset();
  engine_.reset();
}

// finish() runs even after a failed start, as it is what turns the failure into exit code 1.
int Session::run() {
  if (start())
    while (step()) {
    }
  return finish();
}

bool Session::start() {
  const bool started = startRun();
  if (events_) events_->flush();
  return started;
}

bool Session::startRun() {
  failed_ = true;
  if (!openEvents()) return false;
  if (!buildEngine(config_)) return false;
  wireEvents();
  applyWrites();
  warnOfSceneAndMap();
  if (!openFrontend() || !loadFirstScene()) return false;
  GameModule* game = extensions_.game;
  script_runner_ = std::make_unique<ScriptRunner>(*engine_, *events_, std::move(script_), game);
  if (frontend_)
    script_runner_->setScreenshotHook(
        [this](const std::string& file, std::string& error) { return frontend_->screenshot(file, error); });
  if (!options_.autoplay.empty() && game) game->autoplay(*engine_, options_.autoplayMode());
  if (options_.ballSizes && game) game->watchBallSizes(*engine_);
  if (options_.feel && game) game->watchFeel(*engine_);
  loop_ = std::make_unique<RunLoop>(*engine_, *script_runner_, options_.until, frontend_.get(), game,
                                    [this](engine::Engine& engine) {
                                      sdk_->frame(engine);
                                      storeNotice_.frame(engine);
                                    });
  if (recorder_) {
    loop_->setTaps([this] { recorder_->frameInput(); }, [this] { recorder_->frameEnd(); });
    script_runner_->setUiListener(
        [this](const ScriptCommand& c) { recorder_->uiAction(uiKind(c.kind), c.name, c.text); });
  }
  if (player_) loop_->setInputStartTap([this] { player_->frameStart(*engine_); });
  if (player_)
    loop_->setTaps(
        [this] {
          // Watched in the window: its keys steer the viewing, its touches never reach the game.
          if (frontend_) {
            watchKeys(engine_->input());
            engine_->input().clearFrame();
            engine_->screen().setSize(player_->screenWidth(), player_->screenHeight());
          }
          player_->frameInput(*engine_);
        },
        [this] { player_->frameEnd(*engine_); });
  failed_ = false;
  return true;
}

bool Session::step() {
  const bool going = stepFrame();
  events_->flush();  // a reader of the stream has every frame whole at its end
  return going;
}

// A run whose events reached their cap ends, as a quit would: a script of
// endless dumps must not fill the disk or run on for hours.
bool Session::stepFrame() {
  if (!loop_ || events_->capped()) return false;
  if (player_ && frontend_) return watchStep();
  if (player_ && player_->done()) return false;
  if (beforeDrawing()) return quietSteps();
  return oneStep();
}

bool Session::oneStep() {
  if (!loop_->step()) return false;
  return !(stopsAtGameOver() && extensions_.game->gameOver(*engine_));
}

bool Session::beforeDrawing() const {
  return options_.drawFrom && frontend_ && engine_->clock().nowPrecise() + 1e-9 < *options_.drawFrom;
}

// Up to --draw-from, a batch of frames a call that neither read the window
// nor draw: a page reaches the end of a three-minute game in seconds
// instead of drawing every frame in a software renderer. The batch is
// bounded so the page still gets its turn between batches.
bool Session::quietSteps() {
  constexpr int kQuietFrames = 120;
  loop_->setQuiet(true);
  bool going = true;
  for (int i = 0; going && i < kQuietFrames && beforeDrawing(); ++i) going = oneStep() && !events_->capped();
  loop_->setQuiet(false);
  return going;
}

// `zorvika --map 1 --headless --autoplay --report` ends with its game
// instead of running on for ever with nothing more to report; a replay runs
// to its own last frame.
bool Session::stopsAtGameOver() const {
  return options_.headless && options_.report && !options_.until && !options_.script && extensions_.game && !player_;
}

// A watched replay holds its last frame until the viewer leaves.
bool Session::watchStep() {
  if (watchPaused_ || player_->done()) {
    engine::Input window;
    if (!frontend_->feedInput(window)) return false;
    watchKeys(window);
    std::vector<std::pair<float, float>> trail;
    frontend_->showTrail(trail, player_->done() ? "replay over: Escape leaves" : "paused: space plays on");
    frontend_->render(*engine_);
    return !engine_->quitRequested();
  }
  std::vector<std::pair<float, float>> trail;
  for (const Replay::Frame& f : player_->recentTouches()) trail.emplace_back(float(f.x), float(f.y));
  frontend_->showTrail(trail, watchFast_ ? "replay x2" : "replay");
  if (watchFast_) {
    loop_->setQuiet(true);
    const bool going = loop_->step();
    loop_->setQuiet(false);
    if (!going) return false;
    if (player_->done()) return true;
  }
  return loop_->step();
}

void Session::watchKeys(const engine::Input& input) {
  if (input.keyDown(engine::Key::Escape)) engine_->quit();
  if (input.keyDown(engine::Key::Space)) watchPaused_ = !watchPaused_;
  if (input.keyDown(engine::Key::Right)) watchFast_ = !watchFast_;
}

bool Session::openEvents() {
  if (!options_.events) {
    events_.emplace(out_, err_, "standard output");
    events_->setLimit(options_.maxEventsBytes, "--max-events-bytes");
    events_->flushOnTerminate();
    return true;
  }
  eventsFile_.open(*options_.events, std::ios::binary | std::ios::trunc);
  if (!eventsFile_) {
    err_ << "zorvika: cannot write events to '" << options_.events->string() << "'\n";
    return false;
  }
  events_.emplace(eventsFile_, err_, "--events '" + options_.events->string() + "'");
  events_->setLimit(options_.maxEventsBytes, "--max-events-bytes");
  events_->flushOnTerminate();
  return true;
}

bool Session::buildEngine(engine::EngineConfig config) {
  config.virtualClock = player_ ? player_->replay().clock.virtualClock : options_.headless || options_.steadyClock;
  config.drivenClock = player_ != nullptr;
  config.fps = options_.fps;
  config.seed = options_.seed;
  config.today = options_.today;
  config.errors = &err_;
  // A replay's run keeps nothing: its store and games file live in memory.
  const std::filesystem::path storeFile =
      player_ ? std::filesystem::path() : options_.store ? *options_.store : engine::PrefStore::defaultPath(config.storeFolder);
  auto store = player_ ? engine::PrefStore::inMemory() : engine::PrefStore::open(storeFile, err_, config.productName);
  if (store->refused()) return false;  // it said so; two games would overwrite each other
  // Nobody plays along with a headless run: its store keeps its locks. A
  // window game's store may be read while it plays (`zorvika prefs`).
  if (options_.headless) store->holdLocks();
  // After the store, which makes its folder: the games file goes beside it.
  sdk_ = std::make_unique<SdkHost>(options_, config.contentDir, storeFile, extensions_.game, *events_, err_,
                                   storeCommitHook_);
  if (storeCommitHook_) store->setCommitHook(storeCommitHook_);
  engine_ = std::make_unique<engine::Engine>(std::move(config), std::move(store));
  engine_->screen().setSize(options_.screenWidth, options_.screenHeight);
  engine_->screen().setOrientation(options_.orientation);
  engine_->setAudio(engine::AudioDevice::open(options_.headless, err_));
  if (extensions_.game) {
    extensions_.game->registerClasses(engine_->registry());
    extensions_.game->attach(*engine_);
  }
  SdkHost::registerClasses(engine_->registry());
  sdk_->attach(*engine_);
  sdk_->setAdListener([this](int placement, int action) { adDelivered(placement, action); });
  storeNotice_.attach(*engine_);
  if (player_) player_->restore(*engine_);
  else startReplays(storeFile);
  return true;
}

void Session::startReplays(const std::filesystem::path& storeFile) {
  GameModule* game = extensions_.game;
  if (!game) return;
  auto keep = [this, storeFile](const Replay& replay, const std::string& bytes, std::int64_t row) -> std::int64_t {
    if (storeFile.empty()) return 0;
    if (!replayBook_)
      replayBook_ = games::ScoreBook::open(
          SdkHost::gamesFile(storeFile), [this](const std::string& line) { err_ << "zorvika: " << line << "\n"; },
          storeCommitHook_);
    games::ScoreBook::Replay entry;
    entry.map = replay.claim.map;
    entry.coins = replay.claim.coins;
    entry.seconds = replay.claim.seconds;
    entry.result = replay.claim.outcome == Replay::Outcome::Won    ? "won"
                   : replay.claim.outcome == Replay::Outcome::Lost ? "lost"
                                                                   : "not over";
    entry.bytes = bytes;
    return replayBook_->keepReplay(entry, row);
  };
  recorder_ = std::make_unique<ReplayRecorder>(*engine_, *game, options_, buildId(), ContentHash::of(config_.contentDir),
                                               std::move(keep));
  engine_->addSceneBuildListener([this](int) { recorder_->sceneBuilding(); });
  engine_->addSceneListener([this](int) { recorder_->sceneLoaded(); });
}

// Only what reaches the game from outside counts: a load's end and a reward.
void Session::adDelivered(int placement, int action) {
  using A = ads::AdEvent::Action;
  const auto a = static_cast<A>(action);
  if (a != A::Loaded && a != A::Failed && a != A::Rewarded) return;
  const auto p = static_cast<std::uint8_t>(placement);
  if (recorder_) recorder_->delivery(p, static_cast<std::uint8_t>(action));
  if (player_) player_->delivery(p, static_cast<std::uint8_t>(action));
}

void Session::wireEvents() {
  EventWriter& events = *events_;
  events.setClock(&engine_->clock());
  engine_->store().setObserver(
      [&events](const std::string& key, const engine::PrefStore::Value& value) {
        events.writeReport("store", {{"key", key}, {"value", storeValue(value)}});
      },
      [&events] { events.write("store", {{"flush", true}}); });
  // The reports so far go out before the next write reaches the disk, so a
  // kill finds every write reported but the last one at most.
  engine_->store().setBeforeWriteHook([&events] { events.sendReports(); });
  engine_->log().addSink([&events](const std::string& line) { events.write("log", {{"line", line}}); });
  // Not from a script line: line 0.
  engine_->addWarningListener([&events](const std::string& message) { events.warning(0, message); });
  engine_->addSceneListener([&events](int index) { events.write("scene", {{"index", index}}); });
  engine_->sounds().addListener([&events](const engine::SoundBoard::Played& played) {
    nlohmann::ordered_json fields{{"clip", played.clip}};
    // Only what differs from a plain play, so most events are {clip} alone.
    if (played.pitch != 1.0f) fields["pitch"] = std::round(played.pitch * 1000.0) / 1000.0;
    if (played.muted) fields["muted"] = true;
    events.write("sound", fields);
  });
}

// Applied in list order, so when a key is given twice the later value stands. An int is stored as
// an int and anything else as a string.
void Session::applyWrites() {
  for (const auto& w : options_.writes) {
    if (const int* n = std::get_if<int>(&w.value)) engine_->store().setInt(w.key, *n);
    else engine_->store().setString(w.key, std::get<std::string>(w.value));
  }
}

void Session::warnOfSceneAndMap() {
  if (!extensions_.game) return;
  const MapChoice maps = extensions_.game->maps();
  if (maps.key().empty()) return;
  const std::string warning = maps.disagreement(options_.scene, engine_->store().getInt(maps.key()));
  if (!warning.empty()) err_ << "zorvika: warning: " << warning << "\n";
}

// Headless succeeds with frontend_ left null, so after a good start null means headless. Otherwise
// a missing window factory, or one that returns null, fails the start.
bool Session::openFrontend() {
  if (options_.headless) return true;
  frontend_ = extensions_.window ? extensions_.window(*engine_, options_, err_) : nullptr;
  return frontend_ != nullptr;
}

bool Session::loadFirstScene() {
  std::string error;
  if (engine_->loadSceneNow(options_.scene, error)) return true;
  printError(error);
  return false;
}

int Session::finish() {
  const int code = finishRun();
  if (!events_) return code;
  events_->flush();
  return code == 0 && events_->stopped() ? 1 : code;  // the run went on, but its record is incomplete
}

int Session::finishRun() {
  if (failed_ || !loop_) return 1;
  GameModule* game = extensions_.game;
  if (loop_->end() == RunLoop::End::SceneFailed) {
    printError(engine_->error());
    return 1;
  }
  if (recorder_) recorder_->finish();
  engine_->store().flush();
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  // Keys come sorted and unique: append, as the ordered object's [] searches every key.
  auto& object = values.get_ref<nlohmann::ordered_json::object_t&>();
  for (const auto& [key, value] : engine_->store().all()) object.emplace_back(key, storeValue(value));
  nlohmann::ordered_json fields = {{"values", std::move(values)}};
  // Only when a full disk kept some back, so a sound run's event is as it was.
  if (std::vector<std::string> unsaved = engine_->store().unsavedKeys(); !unsaved.empty()) fields["unsaved"] = unsaved;
  events_->write("prefs", fields);
  events_->flush();  // before a report line on the same standard output
  if (player_ && player_->done()) {
    if (!player_->refusal().empty()) {
      err_ << "replay refused: " << player_->refusal() << "\n";
      return Options::kReplayRefused;
    }
    if (options_.report && player_->report()) out_ << *player_->report() << "\n";
  } else if (options_.report && game) {
    if (std::optional<std::string> line = game->report(*engine_)) out_ << *line << "\n";
  }
  return 0;
}

// Prints a message of several lines one by one. "a\nb\n" gives two lines with no blank one after
// them, and an empty text prints nothing.
void Session::printError(const std::string& text) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) err_ << line << "\n";
}

}  // namespace app
