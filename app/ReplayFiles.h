// ReplayFiles: replays as files and in the games file: reading one for
// --replay (with the checks that refuse it before it runs), and the
// `replays` and `replay-export` commands.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "app/Replay.h"

namespace app {

class ReplayFiles {
 public:
  // The replay in `file`, refused (none, with `reason`) when it is damaged or
  // was made by another build or on other content than `build` and `contentHash`.
  static std::optional<Replay> load(const std::filesystem::path& file, const std::string& build,
                                    std::uint64_t contentHash, std::string& reason);
  // `zorvika replays STORE`: one line a replay, newest first. Exit code.
  static int list(const std::filesystem::path& store, std::ostream& out, std::ostream& err);
  // `zorvika replay-export STORE ID FILE`. Exit code.
  static int exportOne(const std::filesystem::path& store, std::int64_t id, const std::filesystem::path& file,
                       std::ostream& err);
};

}  // namespace app
