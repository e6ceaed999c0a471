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
#include "engine/audio/server/AudioDevice.h"
#include "engine/store/PrefStore.h"

namespace app {

namespace {

nlohmann::ordered_json storeValue(const engine::PrefStore::Value& v) {
  return std::visit([](const auto& x) { return nlohmann::ordered_json(x); }, v);
}

}  // namespace

Session::Session(Options options, engine::EngineConfig config, std::vector<ScriptCommand> script,
                 const AppExtensions& extensions, std::ostream& out, std::ostream& err)
    : options_(std::move(options)), config_(std::move(config)), script_(std::move(script)), extensions_(extensions),
      out_(out), err_(err) {}

Session::~Session() {
  if (sdk_) sdk_->halt();  // no SDK callback may reach the game while it goes
  loop_.reset();
  script_runner_.reset();
  frontend_.reset();
  engine_.reset();
}

int Session::run() {
  if (start())
    while (step()) {
    }
  return finish();
}

bool Session::start() {
  failed_ = true;
  if (!openEvents()) return false;
  if (!buildEngine(config_)) return false;
  wireEvents();
  applyWrites();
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
  failed_ = false;
  return true;
}

// A run whose events reached their cap ends, as a quit would: a script of
// endless dumps must not fill the disk or run on for hours.
bool Session::step() { return loop_ && !events_->capped() && loop_->step(); }

bool Session::openEvents() {
  if (!options_.events) {
    events_.emplace(out_, err_, "standard output");
    events_->setLimit(options_.maxEventsBytes, "--max-events-bytes");
    return true;
  }
  eventsFile_.open(*options_.events, std::ios::binary | std::ios::trunc);
  if (!eventsFile_) {
    err_ << "zorvika: cannot write events to '" << options_.events->string() << "'\n";
    return false;
  }
  events_.emplace(eventsFile_, err_, "--events '" + options_.events->string() + "'");
  events_->setLimit(options_.maxEventsBytes, "--max-events-bytes");
  return true;
}

bool Session::buildEngine(engine::EngineConfig config) {
  config.virtualClock = options_.headless || options_.frameClock;
  config.fps = options_.fps;
  config.seed = options_.seed;
  config.today = options_.today;
  config.errors = &err_;
  const std::filesystem::path storeFile = options_.store ? *options_.store : engine::PrefStore::defaultPath(config.storeFolder);
  auto store = engine::PrefStore::open(storeFile, err_, config.productName);
  if (store->refused()) return false;  // it said so; two games would overwrite each other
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
  storeNotice_.attach(*engine_);
  return true;
}

void Session::wireEvents() {
  EventWriter& events = *events_;
  events.setClock(&engine_->clock());
  engine_->store().setObserver(
      [&events](const std::string& key, const engine::PrefStore::Value& value) {
        events.write("store", {{"key", key}, {"value", storeValue(value)}});
      },
      [&events] { events.write("store", {{"flush", true}}); });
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

void Session::applyWrites() {
  for (const auto& w : options_.writes) {
    if (const int* n = std::get_if<int>(&w.value)) engine_->store().setInt(w.key, *n);
    else engine_->store().setString(w.key, std::get<std::string>(w.value));
  }
}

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
  if (failed_ || !loop_) return 1;
  GameModule* game = extensions_.game;
  if (loop_->end() == RunLoop::End::SceneFailed) {
    printError(engine_->error());
    return 1;
  }
  engine_->store().flush();
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  // Keys come sorted and unique: append, as the ordered object's [] searches every key.
  auto& object = values.get_ref<nlohmann::ordered_json::object_t&>();
  for (const auto& [key, value] : engine_->store().all()) object.emplace_back(key, storeValue(value));
  nlohmann::ordered_json fields = {{"values", std::move(values)}};
  // Only when a full disk kept some back, so a sound run's event is as it was.
  if (std::vector<std::string> unsaved = engine_->store().unsavedKeys(); !unsaved.empty()) fields["unsaved"] = unsaved;
  events_->write("prefs", fields);
  if (options_.report && game)
    if (std::optional<std::string> line = game->report(*engine_)) out_ << *line << "\n";
  return events_->stopped() ? 1 : 0;  // the run went on, but its record is incomplete
}

void Session::printError(const std::string& text) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) err_ << line << "\n";
}

}  // namespace app
