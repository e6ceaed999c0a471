// SdkHost: headless runs deliver SDK events in step with the virtual clock
// (replays repeat); a window lets the worker run free.
#include "app/SdkHost.h"

#include <ostream>

#include "app/EventWriter.h"
#include "app/GameModule.h"
#include "app/Options.h"
#include "app/SdkOverlay.h"
#include "engine/core/Engine.h"
#include "sdk/ads/AdService.h"
#include "sdk/games/GamesService.h"

namespace app {

namespace {

using Json = nlohmann::ordered_json;

// Every event has placement and action; only a request adds testDevices and extras. Extras are
// written as [key, value] pairs, which keeps their order and would keep a repeated key, where an
// object would not.
Json adEvent(const ads::AdEvent& e) {
  Json out{{"placement", ads::AdEvent::name(e.placement)}, {"action", ads::AdEvent::name(e.action)}};
  if (e.action != ads::AdEvent::Action::Request) return out;
  out["testDevices"] = e.testDevices;
  Json extras = Json::array();
  for (const auto& [key, value] : e.extras) extras.push_back(Json::array({key, value}));
  out["extras"] = std::move(extras);
  return out;
}

// Each argument becomes a field beside "call", and visiting the variant keeps its JSON type, so a
// number stays a number.
Json gamesEvent(const games::GamesEvent& e) {
  Json out{{"call", e.call}};
  // Not a structured binding: the browser build's compiler cannot capture one.
  for (const auto& arg : e.args) std::visit([&](const auto& v) { out[arg.first] = v; }, arg.second);
  return out;
}

}  // namespace

SdkHost::SdkHost(const Options& options, const std::filesystem::path& contentDir,
                 const std::filesystem::path& storeFile, GameModule* game, EventWriter& events, std::ostream& err,
                 std::function<void()> onCommit) {
  if (!game) return;
  std::vector<std::string> problems;
  const GameModule::Services services = game->readSettings(contentDir, problems);
  for (const auto& p : problems) err << "zorvika: " << p << "\n";
  if (!services.ads) err << "zorvika: running without ads\n";
  if (!services.games) err << "zorvika: running without the games service\n";
#ifdef __EMSCRIPTEN__
  // No threads in a browser: what falls due runs inside the frame's advance().
  const auto delivery = sdk::Dispatcher::Mode::Inline;
  (void)options.headless;
#else
  // The window too delivers in step with its frames: a replay of a window
  // game must see each ad arrive at the frame it did.
  const auto delivery = sdk::Dispatcher::Mode::WorkerInStep;
  (void)options.headless;
#endif
  if (services.ads) {
    ads::AdConfig c;
    c.delivery = delivery;
    c.fill = options.adFill;
    c.recorder = [this, &events](const ads::AdEvent& e) {
      events.write("ad", adEvent(e));
      if (adListener_) adListener_(static_cast<int>(e.placement), static_cast<int>(e.action));
    };
    ads::AdService::start(std::move(c));
  }
  if (services.games) {
    games::GamesConfig c;
    c.delivery = delivery;
    c.signInSucceeds = options.gamesSignIn;
    c.file = storeFile.empty() ? storeFile : gamesFile(storeFile);
    c.recorder = [&events](const games::GamesEvent& e) { events.write("games", gamesEvent(e)); };
    c.problem = [&err](const std::string& line) { err << "zorvika: " << line << "\n"; };
    c.committed = std::move(onCommit);
    c.server = options.gamesServer.value_or(services.gamesServer);
    c.achievementNames = services.achievementNames;
    if (!c.server.empty()) err << "zorvika: games service online at " << c.server << "\n";
    games::GamesService::start(std::move(c));
  }
}

SdkHost::~SdkHost() {
  ads::AdService::stop();
  games::GamesService::stop();
}

void SdkHost::registerClasses(engine::Registry& registry) { registry.declare<SdkOverlay>("SdkOverlay"); }

// Swaps the last extension only: "prefs.db" gives "prefs.games.db", and "prefs" gives the same.
// The copy is needed because replace_extension changes the path in place.
std::filesystem::path SdkHost::gamesFile(const std::filesystem::path& storeFile) {
  std::filesystem::path file = storeFile;
  return file.replace_extension(".games.db");
}

void SdkHost::attach(engine::Engine& engine) {
  engine.addSceneListener([this](int) { view_.sceneChanged(); });
  // Every finished game goes to the online server, which counts only what its re-run earns.
  engine.replays().addListener([](const std::string& bytes) {
    if (auto s = games::GamesService::current()) s->uploadReplay(bytes);
  });
}

// Both services advance before their screens are read, so something that falls due now is shown or
// removed in this same frame.
void SdkHost::frame(engine::Engine& engine) {
  const double now = engine.clock().nowPrecise();
  auto adService = ads::AdService::current();
  auto gamesService = games::GamesService::current();
  if (adService) adService->advance(now);
  if (gamesService) gamesService->advance(now);
  const ads::AdScreen adScreen = adService ? adService->screen() : ads::AdScreen{};
  // A null ad screen or an empty board makes the view drop the matching widgets. The pointer is to
  // a local and holds for this call only.
  view_.sync(engine, adService ? &adScreen : nullptr,
             gamesService ? gamesService->leaderboardScreen() : std::optional<games::LeaderboardScreen>{});
}

// Goes through current(), so it also works when one service, or neither, was started.
void SdkHost::halt() {
  if (auto s = ads::AdService::current()) s->halt();
  if (auto s = games::GamesService::current()) s->halt();
}

}  // namespace app
