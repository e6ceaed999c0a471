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
  // False with one line in `error` when --store cannot hold a store (its
  // file, lock, log, journal or games file is there but not a regular file,
  // a link included, or it lies in /dev, /proc or /sys), or when
  // --events would overwrite the store or the games file (or their -wal,
  // -shm, -journal), the script or anything inside the content folder.
  // `store` is where the store will be (--store or the default).
  static bool run(const Options& options, const std::filesystem::path& store, const std::filesystem::path& content,
                  std::string& error);
  // False with "script:LINE: ..." when a screenshot would replace one of
  // those files or the events.
  static bool screenshots(const std::vector<ScriptCommand>& commands, const Options& options,
                          const std::filesystem::path& store, const std::filesystem::path& content,
                          std::string& error);
  // True when both name one file: the same inode where both exist, else the
  // same path once made absolute with links resolved.
  static bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b);
  // True when `file`, links resolved, is `folder` or lies inside it.
  static bool inside(const std::filesystem::path& file, const std::filesystem::path& folder);
};

}  // namespace app
