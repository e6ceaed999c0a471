// App: the zorvika executable's main flow: the command line, the subcommands
// (help, version, prefs), the script and content checks, then one Session.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <vector>

#include "app/AppExtensions.h"
#include "app/ScriptCommand.h"

namespace engine {
struct EngineConfig;
}

namespace app {

class Options;
class Session;

class App {
 public:
  App(std::ostream& out, std::ostream& err, std::istream& in) : out_(out), err_(err), in_(in) {}

  // Returns the process exit code: 0 ok, 1 failure, 2 bad command line or script.
  int run(int argc, const char* const* argv, const AppExtensions& extensions = {});
  // Where run() hands the session once everything before the first frame
  // checked out; by default it runs it to the end. A browser keeps it and
  // runs its frames itself.
  using SessionRunner = std::function<int(std::unique_ptr<Session>)>;
  void setSessionRunner(SessionRunner runner) { runner_ = std::move(runner); }

 private:
  int runGame(const Options& options, const char* argv0, const AppExtensions& extensions);
  // Turns --map into its store write and its scene; false (it said why) for an unknown map.
  bool chooseMap(Options& options, const AppExtensions& extensions);
  bool readScript(const Options& options, std::vector<ScriptCommand>& out);
  bool findScenes(const Options& options, const char* argv0, engine::EngineConfig& config);

  std::ostream& out_;
  std::ostream& err_;
  std::istream& in_;
  SessionRunner runner_;
};

}  // namespace app
