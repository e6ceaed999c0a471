// PathCheck: identity by device and inode where a file exists, by resolved
// path where it does not yet, so links, "..", and relative names all count.
#include "app/PathCheck.h"

#include <sys/stat.h>

#include <algorithm>

#include "app/Options.h"
#include "app/SdkHost.h"
#include "engine/core/Printable.h"
#include "engine/platform/BrowserStorage.h"
#include "engine/store/PrefStore.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// Decides before a run whether its output files would land on something that must survive. run()
// checks a --store the user named, then the --events file; screenshots() checks every picture a
// script will write. Both compare against one list from guarded(), by way of sameFile() for single
// files and inside() for folders, and stop at the first clash with a line in `error`. The checks
// only look at the file system and change nothing.
struct Guarded {
  fs::path file;
  std::string what;  // how a message names it
};

// The files a run reads or keeps that nothing it writes may replace.
std::vector<Guarded> guarded(const Options& options, const fs::path& store) {
  std::vector<Guarded> files;
  const std::string named = " of --store '" + store.string() + "'";
  files.push_back({store, "the preference store file" + named});
  const fs::path games = SdkHost::gamesFile(store);
  files.push_back({games, "the games file '" + games.string() + "'"});
  // The suffix goes after the full file name: "a.db" gives "a.db-wal". These files are listed
  // whether or not they exist yet, since sameFile can also match paths with nothing there.
  for (const char* side : {"-wal", "-shm", "-journal"}) {
    files.push_back({store.string() + side, std::string("the preference store file (its ") + side + " companion)" + named});
    files.push_back({games.string() + side, std::string("the games file (its ") + side + " companion)"});
  }
  // "-" is stdin, so there is no file to guard.
  if (options.script && *options.script != "-") files.push_back({*options.script, "the --script file"});
  return files;
}

// What sits at `path` itself (a link not followed) when it is not a regular
// file; null for a regular file or nothing.
const char* oddEntry(const fs::path& path) {
  struct stat st {};
  // lstat looks at the entry itself, so a link is reported even when it leads to a regular file. A
  // failing lstat counts as nothing there.
  if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return nullptr;
  if (S_ISLNK(st.st_mode)) return "a symbolic link";
  if (S_ISDIR(st.st_mode)) return "a folder";
  if (S_ISFIFO(st.st_mode)) return "a FIFO";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
  if (S_ISSOCK(st.st_mode)) return "a socket";
  return "not a regular file";
}

// The kernel's folders, where a file name stands for a stream or a process.
const char* systemFolder(const fs::path& file) {
  std::error_code ec;
  const fs::path plain = fs::absolute(file, ec).lexically_normal();
  // Resolves links in the folder but keeps the last name as written, so a path through a linked
  // folder into /dev is caught. `plain` covers the path as typed, for a name there that is itself
  // a link.
  const fs::path real = fs::weakly_canonical(plain.parent_path(), ec) / plain.filename();
  for (const char* folder : {"/dev", "/proc", "/sys"})
    for (const fs::path& p : {plain, real})
      if (PathCheck::inside(p.parent_path(), folder) || p == folder) return folder;
  return nullptr;
}

// Why the store's own files cannot be where --store puts them, or "".
std::string storeFilesProblem(const fs::path& store) {
  // Asked first, because a path in such a folder is refused whatever kind of entry sits there.
  if (const char* folder = systemFolder(store)) return std::string("it lies in ") + folder;
  const fs::path games = SdkHost::gamesFile(store);
  const std::pair<fs::path, std::string> files[] = {
      {store, "it is "},
      {store.string() + ".lock", "its lock '" + store.string() + ".lock' is "},
      {store.string() + "-wal", "its log '" + store.string() + "-wal' is "},
      {store.string() + "-shm", "its '" + store.string() + "-shm' is "},
      {store.string() + "-journal", "its journal '" + store.string() + "-journal' is "},
      {games, "the games file '" + games.string() + "' is "},
      {games.string() + "-wal", "the games file's log '" + games.string() + "-wal' is "},
      {games.string() + "-shm", "the games file's '" + games.string() + "-shm' is "},
      {games.string() + "-journal", "the games file's journal '" + games.string() + "-journal' is "},
  };
  // The text in each row ends in "is ", so the kind completes it: "its lock 'a.db.lock' is a
  // folder". The first odd entry decides the message.
  for (const auto& [file, what] : files)
    if (const char* kind = oddEntry(file)) return what + kind;
  return {};
}

}  // namespace

bool PathCheck::sameFile(const fs::path& a, const fs::path& b) {
  struct stat sa {}, sb {};
  const bool hasA = ::stat(a.c_str(), &sa) == 0, hasB = ::stat(b.c_str(), &sb) == 0;
  // Both numbers are needed, as an inode is unique only within its device. stat follows links, so
  // a symbolic or hard link to a file counts as that file.
  if (hasA && hasB) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  // One path leads to something and the other does not, so they can't be the same file now.
  if (hasA != hasB) return false;
  std::error_code ea, eb;
  const fs::path ra = fs::weakly_canonical(fs::absolute(a, ea), ea);
  const fs::path rb = fs::weakly_canonical(fs::absolute(b, eb), eb);
  // With neither file there, the resolved paths decide. An error on either side counts as "not the
  // same".
  return !ea && !eb && ra == rb;
}

bool PathCheck::inside(const fs::path& file, const fs::path& folder) {
  std::error_code ef, ed;
  const fs::path f = fs::weakly_canonical(fs::absolute(file, ef), ef);
  const fs::path d = fs::weakly_canonical(fs::absolute(folder, ed), ed);
  // An empty folder path would have no parts to mismatch, and every file would then seem to lie
  // inside it.
  if (ef || ed || d.empty()) return false;
  // Compares whole path parts, not characters: "/content2/a" is not inside "/content". The folder
  // counts as inside itself, and a file path shorter than the folder's never reaches d.end().
  auto [end, rest] = std::mismatch(d.begin(), d.end(), f.begin(), f.end());
  (void)rest;
  return end == d.end();
}

bool PathCheck::run(const Options& options, const fs::path& store, const fs::path& content, std::string& error) {
  // Only a --store the user typed is a usage error: something odd at the
  // default location must not stop the game, which then plays in memory and
  // the store says why.
  std::string why;
  if (options.store) why = engine::PrefStore::pathProblem(store);
  // Runs only when the path itself raised no problem, so the first reason found is the one
  // reported.
  if (options.store && why.empty()) why = storeFilesProblem(store);
  if (!why.empty()) {
    error = "zorvika: cannot use '" + store.string() + "' as the preference store (--store): " + why +
            "; nothing was changed";
    return false;
  }
  // Without --events there is no events file that could replace anything, so the remaining checks
  // have nothing to do.
  if (!options.events) return true;
  if (!content.empty() && inside(*options.events, content)) {
    error = "zorvika: --events '" + options.events->string() + "' lies inside the content folder '" +
            content.string() + "'; writing events there would destroy the game's files";
    return false;
  }
  if (engine::BrowserStorage::active() && inside(*options.events, engine::BrowserStorage::folder())) {
    error = "zorvika: --events '" + options.events->string() + "' lies in the page's storage (" +
            engine::BrowserStorage::folder() + "), which keeps only the store and the games file";
    return false;
  }
  // Comes after the folder checks and catches single files wherever they lie, including the
  // store's companions and the script being read.
  for (const Guarded& g : guarded(options, store))
    if (sameFile(*options.events, g.file)) {
      error = "zorvika: --events '" + options.events->string() + "' names " + g.what +
              "; writing events there would destroy it";
      return false;
    }
  return true;
}

// Judges all commands up front, so a clash late in a script is found without playing up to it. The
// message carries the script line of the first offending picture.
bool PathCheck::screenshots(const std::vector<ScriptCommand>& commands, const Options& options,
                            const fs::path& store, const fs::path& content, std::string& error) {
  std::vector<Guarded> files = guarded(options, store);
  // The events file joins the list here only: run() tests that file itself against the list, and
  // it would match itself there.
  if (options.events) files.push_back({*options.events, "the --events file"});
  for (const ScriptCommand& c : commands) {
    if (c.kind != ScriptCommand::Kind::Screenshot) continue;
    // The command's name is the path of the picture. An empty content path skips this test.
    if (!content.empty() && inside(c.name, content)) {
      error = "script:" + std::to_string(c.line) + ": screenshot '" + engine::Printable::cut(c.name) +
              "' lies inside the content folder; writing a picture there would destroy the game's files";
      return false;
    }
    if (engine::BrowserStorage::active() && inside(c.name, engine::BrowserStorage::folder())) {
      error = "script:" + std::to_string(c.line) + ": screenshot '" + engine::Printable::cut(c.name) +
              "' lies in the page's storage, which keeps only the store and the games file";
      return false;
    }
    for (const Guarded& g : files)
      if (sameFile(c.name, g.file)) {
        error = "script:" + std::to_string(c.line) + ": screenshot '" + engine::Printable::cut(c.name) + "' names " +
                g.what + "; writing a picture there would destroy it";
        return false;
      }
  }
  return true;
}

}  // namespace app
