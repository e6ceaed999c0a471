// Entry point of the zorvika executable: hands the command line and the
// standard streams to the app and returns its exit code.
#include <iostream>

#include "app/App.h"

int main(int argc, char** argv) {
  app::App app(std::cout, std::cerr, std::cin);
  return app.run(argc, argv);
}
