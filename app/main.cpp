// Entry point of the zorvika executable: hands the command line and the
// standard streams to the app, with the game's built-in player plugged in.
#include <iostream>

#include "app/App.h"
#include "app/WindowFrontend.h"
#include "game/gameplay/AutoPlayer.h"
#include "game/gameplay/GameReport.h"

int main(int argc, char** argv) {
  AutoPlayer player;
  app::AppExtensions extensions;
  extensions.autoplay = [&player](engine::Engine&, bool on) { player.setEnabled(on); };
  extensions.feedInput = [&player](engine::Engine& engine) { player.feed(engine); };
  extensions.window = &app::WindowFrontend::open;
  extensions.report = [](engine::Engine& engine) { return game::gameReport(engine); };
  app::App app(std::cout, std::cerr, std::cin);
  return app.run(argc, argv, extensions);
}
