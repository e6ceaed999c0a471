// ReplayFiles: the games file is opened through the games service's own
// book, so a file that is not ours is judged the same way everywhere.
#include "app/ReplayFiles.h"

#include <fstream>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "app/SdkHost.h"
#include "game/maps/MapTable.h"
#include "sdk/games/GamesFile.h"
#include "sdk/games/ScoreBook.h"

namespace app {

namespace {

// Padded to 16 digits so two hashes line up when compared: 255 gives 00000000000000ff.
std::string hex(std::uint64_t v) {
  std::ostringstream s;
  s << std::hex << std::setw(16) << std::setfill('0') << v;
  return s.str();
}

// Gives null after writing the cause to `err`, so callers only have to return their exit code.
std::unique_ptr<games::ScoreBook> openBook(const std::filesystem::path& store, std::ostream& err) {
  const std::filesystem::path file = SdkHost::gamesFile(store);
  std::error_code ec;
  // The error_code form gives false instead of throwing when the path cannot be examined.
  if (!std::filesystem::is_regular_file(file, ec)) {
    err << "zorvika: no games file beside '" << store.string() << "' (looked for '" << file.string() << "')\n";
    return nullptr;
  }
  std::string why;
  if (games::GamesFile::judge(file, why) == games::GamesFile::Verdict::Foreign) {
    err << "zorvika: '" << file.string() << "' is not a games file (" << why << ")\n";
    return nullptr;
  }
  bool failed = false;
  auto book = games::ScoreBook::open(file, [&](const std::string& line) {
    err << "zorvika: " << line << "\n";
    failed = true;
  });
  // A line reported while opening counts as failure, even if a book came back with it.
  return failed ? nullptr : std::move(book);
}

}  // namespace

// The replay is decoded first, then matched by build and by content, so a file with both wrong is
// refused for its build.
std::optional<Replay> ReplayFiles::load(const std::filesystem::path& file, const std::string& build,
                                        std::uint64_t contentHash, std::string& reason) {
  std::ifstream in(file, std::ios::binary);
  std::error_code ec;
  // Tested apart because on some systems a directory opens as a stream without an error.
  if (!in || std::filesystem::is_directory(file, ec)) {
    reason = "cannot read '" + file.string() + "'";
    return std::nullopt;
  }
  // One byte more than decode accepts: a larger file fills the buffer and is refused as oversized
  // without being read whole. For shorter files gcount gives the real length.
  std::string bytes(Replay::kMaxBytes + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  std::optional<Replay> replay = Replay::decode(bytes, reason);
  if (!replay) return std::nullopt;
  if (replay->build != build) {
    reason = "other build: recorded by " + replay->build + ", this is " + build;
    return std::nullopt;
  }
  if (replay->contentHash != contentHash) {
    reason = "other content: recorded on content " + hex(replay->contentHash) + ", this is " + hex(contentHash);
    return std::nullopt;
  }
  return replay;
}

int ReplayFiles::list(const std::filesystem::path& store, std::ostream& out, std::ostream& err) {
  auto book = openBook(store, err);
  if (!book) return 1;
  for (const games::ScoreBook::Replay& r : book->replays()) {
    // A map that is not in the table has no row and is listed as "?".
    const game::MapRow* row = game::MapTable::row(r.map);
    out << r.id << "  " << (row ? row->name : "?") << "  " << r.date << " UTC  " << r.coins << " coins  " << r.seconds
        << " s  " << r.result << "\n";
  }
  return 0;
}

// The id is looked up before the output is opened, so an unknown one leaves an existing file as it
// was. The bytes go out as stored, without decoding.
int ReplayFiles::exportOne(const std::filesystem::path& store, std::int64_t id, const std::filesystem::path& file,
                           std::ostream& err) {
  auto book = openBook(store, err);
  if (!book) return 1;
  const std::optional<games::ScoreBook::Replay> r = book->replay(id);
  if (!r) {
    err << "zorvika: no replay " << id << " in the games file beside '" << store.string() << "' (see zorvika replays)\n";
    return 1;
  }
  std::ofstream outFile(file, std::ios::binary | std::ios::trunc);
  // The flush brings out write errors, such as a full disk, while they can still be reported; the
  // destructor would drop them.
  if (!outFile || !outFile.write(r->bytes.data(), static_cast<std::streamsize>(r->bytes.size())) || !outFile.flush()) {
    err << "zorvika: cannot write '" << file.string() << "'\n";
    return 1;
  }
  return 0;
}

}  // namespace app
