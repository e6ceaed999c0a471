// PathCheck: identity by device and inode where a file exists, by resolved
// path where it does not yet, so links, "..", and relative names all count.
#include "app/PathCheck.h"

#include <sys/stat.h>

#include "app/Options.h"
#include "engine/store/PrefStore.h"

namespace app {

namespace fs = std::filesystem;

bool PathCheck::sameFile(const fs::path& a, const fs::path& b) {
  struct stat sa {}, sb {};
  const bool hasA = ::stat(a.c_str(), &sa) == 0, hasB = ::stat(b.c_str(), &sb) == 0;
  if (hasA && hasB) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  if (hasA != hasB) return false;
  std::error_code ea, eb;
  const fs::path ra = fs::weakly_canonical(fs::absolute(a, ea), ea);
  const fs::path rb = fs::weakly_canonical(fs::absolute(b, eb), eb);
  return !ea && !eb && ra == rb;
}

bool PathCheck::run(const Options& options, const fs::path& store, std::string& error) {
  if (std::string why = engine::PrefStore::pathProblem(store); !why.empty()) {
    error = "zorvika: cannot use '" + store.string() + "' as the preference store (--store): " + why +
            "; nothing was changed";
    return false;
  }
  if (!options.events) return true;
  const fs::path& events = *options.events;
  for (const char* side : {"", "-wal", "-shm", "-journal"})
    if (sameFile(events, store.string() + side)) {
      error = "zorvika: --events '" + events.string() + "' names the preference store file" +
              (*side ? std::string(" (its ") + side + " companion)" : std::string()) + " of --store '" +
              store.string() + "'; writing events there would destroy it";
      return false;
    }
  if (options.script && *options.script != "-" && sameFile(events, *options.script)) {
    error = "zorvika: --events '" + events.string() + "' names the --script file; writing events there would "
            "destroy it";
    return false;
  }
  return true;
}

}  // namespace app
