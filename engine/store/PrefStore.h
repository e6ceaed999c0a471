// PrefStore: the persistent preference store, a map from string keys to
// 32-bit ints or strings, kept in one SQLite file (WAL mode).
//
// Reads come from an in-memory cache loaded at open. Every set that changes a
// value is its own committed transaction, so it survives the process being
// killed right after the call returns; flush() also checkpoints and syncs so
// it survives a power cut. A set that changes nothing does no I/O and tells
// no observer.
//
// Nothing here throws on a bad file or a failing disk: a damaged or foreign
// regular file is moved aside and a fresh store is made; anything that is not
// a regular file is never moved; a store that cannot be written is reported
// once and goes on in memory only; on a full disk (also one full at open) it
// keeps the values it could not write and writes them when there is space again.
//
// Not thread-safe: use one PrefStore from one thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class PrefStore {
 public:
  using Value = std::variant<int, std::string>;

  // Opens or creates the store at `file` (and any missing parent folders, 0700),
  // owning it (and "<file>.lock") until destroyed; see heldElsewhere().
  // Never throws, never crashes: a damaged or foreign file (not SQLite, or SQLite
  // without our table / with a wrong schema) is reported on `err` in one line
  // naming the file, moved aside to "<file>.damaged-YYYYMMDDTHHMMSS" (plus "-N"
  // if that exists) and a fresh store is created. A store that cannot be written
  // (read-only folder, full disk, permission) is reported once on `err`, keeps
  // whatever it could read, and goes on in memory only. Later write failures are
  // reported on `err` too, so `err` must outlive the store. `product` names
  // the program whose store it is in the damage message ("not a <product>
  // preference store").
  static std::unique_ptr<PrefStore> open(const std::filesystem::path& file, std::ostream& err,
                                         std::string_view product = {});
  // A store that never touches the disk (persistent() is false).
  static std::unique_ptr<PrefStore> inMemory();
  // $XDG_DATA_HOME/<folder>/prefs.db (when set and absolute), else
  // $HOME/.local/share/<folder>/prefs.db (HOME from the passwd entry when unset).
  // Creates the missing folders with 0700; never throws.
  static std::filesystem::path defaultPath(std::string_view folder);
  // The same place, without making any folder.
  static std::filesystem::path defaultLocation(std::string_view folder);
  // Why `file` can never hold a store, or "" when it may: something other
  // than a regular file is there (a folder, FIFO, device, socket), or the
  // path is longer than SQLite takes. open() goes on in memory for such a path
  // and leaves it untouched.
  static std::string pathProblem(const std::filesystem::path& file);

  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;
  ~PrefStore();

  int getInt(std::string_view key) const;              // 0 when absent or when the key holds a string
  std::string getString(std::string_view key) const;   // "" when absent or when the key holds an int
  bool hasKey(std::string_view key) const;
  void setInt(std::string_view key, int value);        // creates or replaces (also a string value)
  void setString(std::string_view key, std::string_view value);  // creates or replaces (also an int)
  // Sets every pair in one committed transaction: a killed process leaves
  // all of them or none (two totals kept in step, say). Keys must differ.
  void setInts(std::initializer_list<std::pair<std::string_view, int>> values);
  void flush();  // makes everything durable on disk (full WAL checkpoint + sync)
  std::map<std::string, Value> all() const;  // every key and value, sorted by key (bytewise)
  // Changes with every value that changes, and differs between stores: a
  // reader may keep what it read while the revision holds.
  std::uint64_t revision() const;

  // Called after every set that changes what the store holds, with the key
  // and the value now held, and after every flush. Either may be empty.
  void setObserver(std::function<void(const std::string& key, const Value& value)> onWrite,
                   std::function<void()> onFlush);

  // Called after every write committed to disk and after every flush that
  // reached the disk: where a file system keeps files in memory until told
  // (a browser's), the hook copies them to lasting storage. May be empty.
  void setCommitHook(std::function<void()> onCommit);
  // Called before every write goes to the disk (a set, a setInts, a value
  // that waited for room): a caller that reports writes late, from a buffer,
  // sends what it holds, so a kill leaves one write unreported at most. May be empty.
  void setBeforeWriteHook(std::function<void()> beforeWrite);

  // Keeps the file's locks from the next write until the store closes, so a
  // write takes no lock of its own. No other process can read the file
  // meanwhile (`zorvika prefs` reports it locked): for runs that nobody
  // reads through the file while they go. A kill gives the locks back with
  // the process; every committed write survives as before.
  void holdLocks();

  bool persistent() const;  // false when running in memory only (true while it waits for room)
  // True when another process owned the file at open (one line on `err`): the
  // store is then in memory only and empty.
  bool heldElsewhere() const;
  // True when the store may not be used at all: held elsewhere, or its
  // "<file>.lock" is there but cannot be opened and locked (a folder, a
  // symbolic link, another user's file; one line on `err`). In memory and empty.
  bool refused() const;
  // Keys whose value could not be written for want of space (sorted): they
  // are held here and written with the next write or flush that finds room.
  std::vector<std::string> unsavedKeys() const;
  // Called once, when a write first waits for space (the player is told);
  // at once if the disk was full at open. May be empty.
  void setProblemHook(std::function<void()> onProblem);
  // Write transactions this instance committed to disk (for tests and diagnostics).
  std::uint64_t diskWrites() const;

 private:
  struct Impl;
  explicit PrefStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// Prints the store file as one JSON object {"key": int-or-string, ...} (keys
// sorted) to `out`. Returns a process exit code: 0 ok, 1 if the file is missing,
// damaged or unreadable (one line naming the file on `err`). Opens the file
// read-only: never modifies or moves it. `product` as for PrefStore::open.
int printPrefsJson(const std::filesystem::path& file, std::ostream& out, std::ostream& err,
                   std::string_view product = {});

}  // namespace engine
