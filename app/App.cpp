// App: everything that can fail before the first frame fails here, with one
// clear line and the exit code the command line promises.
#include "app/App.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "app/ContentDir.h"
#include "app/Options.h"
#include "app/PathCheck.h"
#include "app/ContentHash.h"
#include "app/ReplayFiles.h"
#include "app/SceneIndex.h"
#include "app/Script.h"
#include "app/Session.h"
#include "app/Version.h"
#include "engine/core/Engine.h"
#include "engine/store/PrefStore.h"

namespace app {

namespace {

// Real scripts have a few kilobytes; this keeps /dev/zero or a stray log
// from filling the memory.
constexpr std::size_t kMaxScriptBytes = 16 * 1024 * 1024;

// Reads in 64 KiB pieces and tests the size before each one, so the text can pass the limit by
// less than one buffer before the loop stops. A text of exactly 16 MiB still returns true: the
// next read yields no bytes.
bool readAtMost(std::istream& in, std::string& text) {
  char buffer[65536];
  // The loop goes by gcount, not by the stream's state, because the last short read sets the fail
  // bit and still delivers bytes.
  while (text.size() <= kMaxScriptBytes && in.read(buffer, sizeof buffer).gcount() > 0)
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
  return text.size() <= kMaxScriptBytes;
}

}  // namespace

int App::run(int argc, const char* const* argv, const AppExtensions& extensions) {
  // With argc at 0 there is no program name to skip, and both iterators are argv, so the list is
  // empty.
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  Options options;
  std::string error;
  if (!Options::parse(args, options, error)) {
    err_ << error << "\n";
    return 2;
  }
  // Each action except Run returns from this switch, so help, version, prefs and replay listing
  // work without a content folder or a game window.
  switch (options.action) {
    case Options::Action::Help: out_ << Options::helpText(); return 0;
    case Options::Action::HelpScript: out_ << Script::reference(); return 0;
    case Options::Action::Version: out_ << "zorvika " << productVersion() << "\n"; return 0;
    case Options::Action::Prefs: return engine::printPrefsJson(options.prefsFile, out_, err_, productName());
    case Options::Action::Replays: return ReplayFiles::list(options.prefsFile, out_, err_);
    case Options::Action::ReplayExport:
      // The replay path is dereferenced unchecked: an export needs Options::parse to have set it.
      return ReplayFiles::exportOne(options.prefsFile, options.replayId, *options.replay, err_);
    case Options::Action::Run: break;
  }
  return runGame(options, argc > 0 ? argv[0] : nullptr, extensions);
}

// Checks run in a fixed order and the first failure decides the exit code: 1 for content or a
// missing window, 2 for paths, script or scene index, kReplayRefused for a replay that does not
// load.
int App::runGame(const Options& options, const char* argv0, const AppExtensions& extensions) {
  std::string error;
  engine::EngineConfig config;
  // Must come before the store path is chosen, since the default location is built from
  // config.storeFolder.
  identify(config);
  const std::filesystem::path store = options.store ? *options.store : engine::PrefStore::defaultLocation(config.storeFolder);
  // The content folder first: nothing a run writes may land inside it.
  if (!findScenes(options, argv0, config)) return 1;
  std::vector<ScriptCommand> commands;
  // The order matters: paths are checked before the script is read, and the screenshot check needs
  // the parsed commands. readScript prints its own message and cannot reach this error string,
  // hence the test for an empty one below.
  if (!PathCheck::run(options, store, config.contentDir, error) || !readScript(options, commands) ||
      !PathCheck::screenshots(commands, options, store, config.contentDir, error)) {
    if (!error.empty()) err_ << error << "\n";
    return 2;
  }
  if (!options.headless && !extensions.window) {
    err_ << "zorvika: window mode is not available in this build; use --headless\n";
    return 1;
  }
  // The cast turns a negative index into a huge one, so one comparison refuses both ends. With 9
  // scenes, 8 passes while 9 and -1 are refused.
  if (static_cast<std::size_t>(options.scene) >= config.scenes.size()) {
    err_ << "zorvika: bad value '" << options.scene << "' for --scene: expected a scene index from 0 to "
         << config.scenes.size() - 1 << " (the scene list has " << config.scenes.size() << ")\n";
    return 2;
  }
  std::optional<Replay> replay;
  if (options.replay) {
    std::string reason;
    // The content is hashed only when a replay was asked for, because that reads every content
    // file. It has to happen before config is moved into the session.
    replay = ReplayFiles::load(*options.replay, buildId(), ContentHash::of(config.contentDir), reason);
    if (!replay) {
      err_ << "replay refused: " << reason << "\n";
      return Options::kReplayRefused;
    }
  }
  // config and commands are moved from here on; code that reads either belongs above this line.
  auto session = std::make_unique<Session>(options, std::move(config), std::move(commands), extensions, out_, err_);
  // The replay is handed over before the session's first frame, whoever runs it.
  if (replay) session->playReplay(std::move(*replay));
  // A runner takes ownership of the session and its result becomes the exit code. Without one, the
  // session is destroyed when this function returns.
  return runner_ ? runner_(std::move(session)) : session->run();
}

// Prints the reason itself whenever it returns false. `out` is assigned only after the whole
// script has parsed; without --script it stays as it was and the result is true.
bool App::readScript(const Options& options, std::vector<ScriptCommand>& out) {
  if (!options.script) return true;
  std::string text;
  bool whole = true;
  if (*options.script == "-") {
    whole = readAtMost(in_, text);
  } else {
    std::error_code ec;
    // On Linux a folder can be opened as a file and then yields no bytes, which would pass for an
    // empty script. For a path that does not exist this is false, and the open below reports it.
    if (std::filesystem::is_directory(*options.script, ec)) {
      err_ << "zorvika: cannot read script '" << *options.script << "': it is a folder\n";
      return false;
    }
    std::ifstream file(*options.script, std::ios::binary);
    if (!file) {
      err_ << "zorvika: cannot read script '" << *options.script << "'\n";
      return false;
    }
    whole = readAtMost(file, text);
  }
  if (!whole) {
    err_ << "zorvika: script '" << *options.script << "' has more than " << kMaxScriptBytes << " bytes\n";
    return false;
  }
  Script script;
  std::string error;
  if (!script.parse(text, error)) {
    err_ << error << "\n";
    return false;
  }
  out = script.commands();
  return true;
}

bool App::findScenes(const Options& options, const char* argv0, engine::EngineConfig& config) {
  std::string error;
  config.contentDir = options.content ? *options.content : ContentDir::locate(ContentDir::executable(argv0), error);
  // The index is read only once there is a folder; when locate() found none, its error is the one
  // printed.
  if (config.contentDir.empty() || !SceneIndex::read(config.contentDir, config.scenes, error)) {
    err_ << "zorvika: " << error << "\n";
    return false;
  }
  return true;
}

}  // namespace app
