// ContentDir: the candidate folders relative to the executable, tried in
// order; the first that exists wins.
#include "app/ContentDir.h"

namespace app {

namespace fs = std::filesystem;

fs::path ContentDir::executable(const char* argv0) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) return self;
  return fs::absolute(argv0 ? argv0 : "", ec);
}

fs::path ContentDir::locate(const fs::path& executable, std::string& error) {
  const fs::path dir = executable.parent_path();
  // Build trees (build/<flavour>/app/zorvika reaches the repository's
  // content/ three levels up), then an install prefix (<prefix>/bin/zorvika).
  const fs::path candidates[] = {dir / ".." / ".." / "content", dir / ".." / ".." / ".." / "content",
                                 dir / ".." / "share" / "zorvika" / "content"};
  std::error_code ec;
  std::string tried;
  for (const auto& c : candidates) {
    if (fs::is_directory(c, ec)) return c.lexically_normal();
    tried += (tried.empty() ? "" : ", ") + c.lexically_normal().string();
  }
  error = "no content folder found (looked in " + tried + "); use --content DIR";
  return {};
}

}  // namespace app
