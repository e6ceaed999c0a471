// ContentDir: where the game's content folder is when --content is not
// given: next to the executable in the build tree or in an install prefix.
#pragma once

#include <filesystem>
#include <string>

namespace app {

class ContentDir {
 public:
  // The running executable (from /proc, else argv[0]).
  static std::filesystem::path executable(const char* argv0);
  // The first existing candidate; empty with `error` naming every place tried.
  static std::filesystem::path locate(const std::filesystem::path& executable, std::string& error);
};

}  // namespace app
