// Entry point of the zorvika executable: hands the command line and the
// standard streams to the app, with the game and the window plugged in.
#include <csignal>
#include <iostream>

#include "app/App.h"
#include "app/WindowFrontend.h"
#include "app/ZorvikaGame.h"

int main(int argc, char** argv) {
  // A reader that goes away (| head) must stop the events, not the game.
  std::signal(SIGPIPE, SIG_IGN);
  app::ZorvikaGame game;
  app::AppExtensions extensions;
  extensions.game = &game;
  extensions.window = &app::WindowFrontend::open;
  app::App app(std::cout, std::cerr, std::cin);
  return app.run(argc, argv, extensions);
}
