// Entry point of the page's build run by Node.js: the browser build's own
// code, headless, on this machine's files, so a replay recorded in the page
// can be re-run natively by exactly the simulation that recorded it.
#include <iostream>

#include "app/App.h"
#include "app/ZorvikaGame.h"

int main(int argc, char** argv) {
  app::ZorvikaGame game;
  app::AppExtensions extensions;
  extensions.game = &game;  // no window: headless runs only
  app::App app(std::cout, std::cerr, std::cin);
  return app.run(argc, argv, extensions);
}
