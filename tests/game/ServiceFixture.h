// ServiceFixture: the game fixture with the ad and games stand-ins running
// (delivered in step with the frames) and the build's settings installed,
// recording every ad and games event; a small menu-like scene for MenuAds
// and Leaderboard.
#pragma once

#include <string>
#include <vector>

#include "GameFixture.h"
#include "game/services/GameSettings.h"
#include "sdk/ads/AdService.h"
#include "sdk/games/GamesService.h"

using namespace game;

class ServiceFixture : public GameFixture {
 protected:
  using Placement = ads::AdEvent::Placement;

  ServiceFixture() {
    std::vector<std::string> problems;
    GameSettings::of(engine()).services =
        ServiceSettings::read(std::filesystem::path(ZORVIKA_SOURCE_DIR) / "content/settings.json", problems);
    EXPECT_TRUE(problems.empty());
    startServices();
    eachFrame = [this] {
      const double now = engine().clock().nowPrecise();
      if (auto s = ads::AdService::current()) s->advance(now);
      if (auto s = games::GamesService::current()) s->advance(now);
    };
  }
  ~ServiceFixture() override {
    std::string error;
    engine().loadSceneText(R"({"objects": []})", error);  // components go while their services run
    ads::AdService::stop();
    games::GamesService::stop();
  }

  void startServices(bool fill = true, bool signIn = true,
                     sdk::Dispatcher::Mode mode = sdk::Dispatcher::Mode::Inline) {
    ads::AdConfig a;
    a.delivery = mode;
    a.fill = fill;
    a.recorder = [this](const ads::AdEvent& e) { adEvents.push_back(e); };
    ads::AdService::start(std::move(a));
    games::GamesConfig g;
    g.delivery = mode;
    g.signInSucceeds = signIn;
    g.recorder = [this](const games::GamesEvent& e) { gamesEvents.push_back(e); };
    games::GamesService::start(std::move(g));
  }

  // A scene whose service object carries `components` (JSON objects).
  void loadServices(const std::string& components) {
    std::string error;
    ASSERT_TRUE(engine().loadSceneText(
        R"({"objects": [{"name": "InternalServices", "components": [)" + components + "]}]}", error))
        << error;
  }

  std::vector<std::string> adActions(Placement p) const {
    std::vector<std::string> out;
    for (const auto& e : adEvents)
      if (e.placement == p) out.push_back(ads::AdEvent::name(e.action));
    return out;
  }
  std::vector<const ads::AdEvent*> requests(Placement p) const {
    std::vector<const ads::AdEvent*> out;
    for (const auto& e : adEvents)
      if (e.placement == p && e.action == ads::AdEvent::Action::Request) out.push_back(&e);
    return out;
  }
  std::vector<std::string> gamesCalls() const {
    std::vector<std::string> out;
    for (const auto& e : gamesEvents) out.push_back(e.call);
    return out;
  }
  // Log lines since the start of the test.
  const std::vector<std::string>& logLines() { return engine().log().lines(); }

  std::vector<ads::AdEvent> adEvents;
  std::vector<games::GamesEvent> gamesEvents;
};
