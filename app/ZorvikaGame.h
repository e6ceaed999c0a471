// ZorvikaGame: the game module of the zorvika executable: the game's classes,
// its built-in player (game/tools/AutoPlayer) and its report
// (game/tools/GameReport). It lives in app/, like WindowFrontend, because
// the game implementing app/GameModule.h itself would make game/ include
// app/ against the layering (app -> game -> engine).
#pragma once

#include "app/GameModule.h"
#include "game/services/ServiceSettings.h"
#include "game/tools/AutoPlayer.h"
#include "game/tools/BallSizeMeter.h"
#include "game/tools/RoundFeel.h"

namespace app {

class ZorvikaGame : public GameModule {
 public:
  void registerClasses(engine::Registry& registry) override;
  bool autoplay(engine::Engine& engine, std::string_view mode) override;
  void feedInput(engine::Engine& engine) override;
  Services readSettings(const std::filesystem::path& contentDir, std::vector<std::string>& problems) override;
  void attach(engine::Engine& engine) override;
  bool watchBallSizes(engine::Engine& engine) override;
  bool watchFeel(engine::Engine& engine) override;
  std::optional<std::string> report(engine::Engine& engine) override;
  std::optional<Result> result(engine::Engine& engine) override;

 private:
  game::AutoPlayer player_;
  game::BallSizeMeter sizes_;
  game::RoundFeel feel_;
  game::ServiceSettings settings_;  // as read, until the engine takes them
};

}  // namespace app
