// Verifier: the replay goes to a private temporary folder with the re-run's
// own store, so a verification never touches any player's save.
#include "online/Verifier.h"

#include <errno.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "online/AchievementTable.h"
#include "online/ChildRun.h"
#include "online/ReportLine.h"

namespace online {

namespace {

// One printable line of at most 200 characters, safe in any answer.
std::string cleanReason(std::string_view text) {
  // A newline ends the reason. Bytes outside 0x20 to 0x7e are dropped and do not count towards the
  // 200. If nothing is left, a fixed text stands in, so a refusal never has an empty reason.
  std::string out;
  for (char c : text) {
    if (c == '\n' || out.size() >= 200) break;
    if (c >= 0x20 && c < 0x7f) out.push_back(c);
  }
  return out.empty() ? std::string("refused by the re-run") : out;
}

// Trailing line ends are skipped first, so "a\nb\n" gives end 2 and start 1, and the result is
// "b". Text that is empty or holds only line ends gives an empty string.
std::string lastLine(const std::string& text) {
  std::size_t end = text.find_last_not_of("\r\n");
  if (end == std::string::npos) return {};
  const std::size_t start = text.rfind('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
}

Verdict refused(std::string reason) { return Verdict{false, 0, std::move(reason), ""}; }

constexpr std::string_view kFolderPrefix = "zorvika-verify-";

// A worker killed mid-job leaves its folder: the next verification on the
// machine removes the folders of workers that are gone (named by their pid).
void removeFoldersOfDeadWorkers(const std::filesystem::path& tmp) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(tmp, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(kFolderPrefix, 0) != 0) continue;
    const std::size_t dash = name.find('-', kFolderPrefix.size());
    if (dash == std::string::npos) continue;
    const std::string pid = name.substr(kFolderPrefix.size(), dash - kFolderPrefix.size());
    // At most nine digits keep std::stol and the cast to pid_t in range; a folder named in another
    // form is left alone.
    if (pid.empty() || pid.size() > 9 || pid.find_first_not_of("0123456789") != std::string::npos) continue;
    // Signal 0 sends nothing and only asks whether the process exists. ESRCH alone proves it is
    // gone; another error, such as EPERM for another user's process, keeps the folder.
    if (::kill(static_cast<pid_t>(std::stol(pid)), 0) == 0 || errno != ESRCH) continue;
    std::error_code ignored;
    // is_directory follows links, so a link that points to a folder has to be ruled out by its own
    // test.
    if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) std::filesystem::remove_all(entry.path(), ignored);
  }
}

}  // namespace

Verifier::Verifier(VerifierSettings settings) : settings_(std::move(settings)) {}

std::optional<Verdict> Verifier::verify(const std::string& replay) const {
  const std::filesystem::path tmp = std::filesystem::temp_directory_path();
  removeFoldersOfDeadWorkers(tmp);
  // The pid goes into the name because removeFoldersOfDeadWorkers reads it back: pid 4321 gives
  // "zorvika-verify-4321-XXXXXX". mkdtemp replaces the X's in place, so pattern then holds the
  // real path.
  std::string pattern = (tmp / (std::string(kFolderPrefix) + std::to_string(::getpid()) + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) return std::nullopt;
  const std::filesystem::path dir = pattern;
  const std::filesystem::path file = dir / "game.replay";
  {
    // The inner block ends the stream's life, so the file is closed before the child reads it.
    std::ofstream f(file, std::ios::binary);
    f.write(replay.data(), static_cast<std::streamsize>(replay.size()));
    if (!f) {
      std::filesystem::remove_all(dir);
      return std::nullopt;
    }
  }
  std::vector<std::string> argv = settings_.command;
  for (const char* a : {"--headless", "--store"}) argv.emplace_back(a);
  argv.push_back((dir / "verify.db").string());
  for (const char* a : {"--events", "/dev/null", "--replay"}) argv.emplace_back(a);
  argv.push_back(file.string());
  argv.emplace_back("--report");
  const ChildResult run = ChildRun::run(argv, settings_.timeoutSeconds, settings_.maxOutputBytes);
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  // From here on, nullopt means the replay was not judged and the job stays open. The exits below
  // it return a verdict, which VerifierWorker writes to the store as final.
  if (!run.started) return std::nullopt;
  if (run.timedOut) return refused("replay over the time cap");
  if (run.exitCode != 0) {
    const std::string prefix = "replay refused: ";
    const std::size_t at = run.err.find(prefix);
    if (at != std::string::npos) return refused(cleanReason(std::string_view(run.err).substr(at + prefix.size())));
    // A crash is refused, not retried: the same replay would crash every worker in turn.
    if (run.exitCode < 0) return refused("re-run crashed");
    return refused("re-run failed (exit " + std::to_string(run.exitCode) + ")");
  }
  // The last line alone is parsed, so whatever the game prints before its report does no harm.
  const std::optional<ReportResult> report = ReportLine::parse(lastLine(run.out));
  if (!report) return refused("re-run report unreadable");
  Verdict v{true, report->coins, "", ""};
  // The achievement stays empty unless the game was won and the table has an id for the unlocked
  // map; the coins count either way.
  if (report->won)
    if (const char* id = AchievementTable::forUnlockedMap(report->unlocked)) v.achievement = id;
  return v;
}

}  // namespace online
