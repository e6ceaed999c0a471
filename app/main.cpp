// Entry point of the zorvika executable: hands the command line to the app.
#include <iostream>

#include "app/App.h"

int main(int argc, char** argv) {
  app::App app(std::cout, std::cerr, std::cin);
  return app.run(argc, argv);
}
