// PathCheck: the paths a run is given, checked before any of them is opened,
// so that a wrong name never truncates, renames or replaces someone's file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/ScriptCommand.h"

namespace app {

class Options;

class PathCheck {
 public:
  // False with one line in `error` when --store cannot hold a store, or when
  // --events would overwrite the store (or its -wal, -shm, -journal) or the
  // script. `store` is where the store will be (--store or the default).
  static bool run(const Options& options, const std::filesystem::path& store, std::string& error);
  // False with "script:LINE: ..." when a screenshot would replace one of
  // those files or the events.
  static bool screenshots(const std::vector<ScriptCommand>& commands, const Options& options,
                          const std::filesystem::path& store, std::string& error);
  // True when both name one file: the same inode where both exist, else the
  // same path once made absolute with links resolved.
  static bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b);
};

}  // namespace app
