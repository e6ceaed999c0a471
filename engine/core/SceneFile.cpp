// SceneFile: a content folder may be hostile: a link out of it, a FIFO that
// never answers, /dev/zero, or a document nested a million levels deep (the
// JSON copies and compares recurse). Each is refused before it costs much.
#include "engine/core/SceneFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Printable.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Admits a scene file in three stages. check resolves the links in both paths and wants a regular
// file below the root; read calls it, tests the type again on the open descriptor and caps the
// size; parse sends the text through DepthCheck before building the document. The stages report a
// refusal by returning false, with the reason in `why`.
bool inside(const fs::path& root, const fs::path& file) {
  auto [r, f] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
  return r == root.end() && f != file.end();
}

const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "something other than a regular file";
}

std::string tooBig(std::size_t bytes) {
  return "it has " + std::to_string(bytes) + " bytes, more than the " + std::to_string(SceneFile::kMaxBytes) +
         " a scene file may have";
}

// Walks the document as it is parsed, keeping the place it is at, and stops
// the parse at the first value nested too deep.
class DepthCheck : public nlohmann::json_sax<json> {
 public:
  std::string problem;

  bool null() override { return value(); }
  bool boolean(bool) override { return value(); }
  bool number_integer(number_integer_t) override { return value(); }
  bool number_unsigned(number_unsigned_t) override { return value(); }
  bool number_float(number_float_t, const string_t&) override { return value(); }
  bool string(string_t&) override { return value(); }
  bool binary(binary_t&) override { return value(); }
  bool start_object(std::size_t) override { return open(false); }
  bool start_array(std::size_t) override { return open(true); }
  bool key(string_t& k) override {
    places_.back().key = k;
    return true;
  }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    problem = "not valid JSON: " + Printable::cut(e.what(), 240);
    return false;
  }

 private:
  struct Place {
    bool array;
    // Counts the values begun in this array, so the element being read is index - 1.
    std::size_t index = 0;
    std::string key;
  };

  // Runs for containers too, through open(), so nested arrays and objects count as elements of the
  // array around them.
  bool value() {
    if (!places_.empty() && places_.back().array) ++places_.back().index;
    return true;
  }
  bool open(bool array) {
    // Must come before the push: it counts the new container in its parent, and where() relies on
    // that count being at least 1.
    value();
    // The size is the number of containers already open, so exactly kMaxNesting may be open at
    // once and the next one is refused.
    if (static_cast<int>(places_.size()) >= SceneFile::kMaxNesting) {
      problem = "nested deeper than " + std::to_string(SceneFile::kMaxNesting) + " levels at " + where();
      return false;
    }
    places_.push_back({array, 0, {}});
    return true;
  }
  bool close() {
    places_.pop_back();
    return true;
  }
  std::string where() const {
    std::string path;
    for (const Place& p : places_) {
      if (path.size() > 120) return path.append("...");
      // For {"a":[7,{ the array has counted two values when the inner object opens, so the path
      // reads a[1].
      if (p.array) path += "[" + std::to_string(p.index - 1) + "]";
      else path += (path.empty() ? "" : ".") + Printable::cut(p.key, 32);
    }
    return path.empty() ? "the top" : path;
  }

  std::vector<Place> places_;
};

}  // namespace

bool SceneFile::check(const fs::path& root, const fs::path& file, std::string& why) {
  std::error_code ec;
  // canonical() follows symbolic links and fails on a missing path, so a link is judged by where
  // it leads, not where it lies.
  const fs::path real = fs::canonical(file, ec);
  if (ec) {
    why = "cannot open the file";
    return false;
  }
  // An empty root means the current directory.
  const fs::path base = fs::canonical(root.empty() ? fs::path(".") : root, ec);
  if (ec) {
    why = "the content folder " + root.string() + " cannot be reached";
    return false;
  }
  if (!inside(base, real)) {
    why = "it lies outside the content folder " + base.string();
    return false;
  }
  struct stat st {};
  if (::stat(real.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    why = std::string("it is ") + kindOf(st.st_mode) + ", not a scene file";
    return false;
  }
  return true;
}

bool SceneFile::read(const fs::path& root, const fs::path& file, std::string& text, std::string& why) {
  if (!check(root, file, why)) return false;
  // Non-blocking, and checked again on the open file: it may have been
  // swapped since check().
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = fd < 0 ? "cannot open the file" : std::string("it is ") + kindOf(st.st_mode) + ", not a scene file";
    if (fd >= 0) ::close(fd);
    return false;
  }
  if (st.st_size > static_cast<off_t>(kMaxBytes)) {
    ::close(fd);
    why = tooBig(static_cast<std::size_t>(st.st_size));
    return false;
  }
  text.clear();
  char buffer[65536];
  // Reading stops at end of file or once the text passes the limit, so a file that grows meanwhile
  // costs at most one buffer beyond kMaxBytes.
  for (ssize_t n; text.size() <= kMaxBytes && (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      ::close(fd);
      why = "cannot read the file";
      return false;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (text.size() > kMaxBytes) {
    why = tooBig(text.size());  // grew while it was read
    return false;
  }
  return true;
}

bool SceneFile::parse(const std::string& text, json& out, std::string& why) {
  DepthCheck check;
  // This pass stores no values, only the open places, so bad syntax or deep nesting is refused
  // before any tree exists and `out` stays untouched.
  if (!json::sax_parse(text, &check)) {
    why = check.problem;
    return false;
  }
  // With exceptions turned off, a failed parse yields a discarded value instead of throwing.
  out = json::parse(text, nullptr, false);
  return !out.is_discarded();
}

}  // namespace engine
