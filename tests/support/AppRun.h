// AppRun: helpers for tests that run the app in-process: a temporary
// folder, files in and out, one run of the app, and its events as JSON.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"

namespace apprun {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// The process id separates test programs running at once, and the counter separates folders within
// one program. Copying is barred because the destructor removes the folder, which a copy would
// still be using.
class TempDir {
 public:
  TempDir() {
    static std::atomic<int> counter{0};
    path_ = fs::temp_directory_path() /
            ("zorvika-run-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() {
    // The overload with an error code reports a failed removal there instead of throwing out of a
    // destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

inline void writeFile(const fs::path& file, const std::string& text) {
  // Makes missing parent folders first, since opening the file would not create them. An existing
  // file is replaced.
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// A file that cannot be opened gives "", just like an empty one.
inline std::string readFile(const fs::path& file) {
  std::stringstream s;
  s << std::ifstream(file, std::ios::binary).rdbuf();
  return s.str();
}

// Json::parse throws on a line that is not JSON, a blank one included, so stray output from the
// app fails the test. Empty text gives no events.
inline std::vector<Json> parseLines(const std::string& text) {
  std::vector<Json> events;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) events.push_back(Json::parse(line));
  return events;
}

struct RunResult {
  int code = -1;
  std::vector<Json> events;
  std::string err;

  // Expects an "event" key in all the events, as looking up a missing key in a const Json is not
  // checked.
  std::vector<Json> named(const std::string& event) const {
    std::vector<Json> out;
    for (const auto& e : events)
      if (e["event"] == event) out.push_back(e);
    return out;
  }
  // The last "prefs" event counts; without one the result is a null Json.
  Json prefs() const {
    auto p = named("prefs");
    return p.empty() ? Json() : p.back()["values"];
  }
};

// Runs the app in-process on `args` (argv[0] first) with `script` on stdin.
inline RunResult runApp(const std::vector<std::string>& args, const std::string& script,
                        const app::AppExtensions& ext) {
  std::vector<const char*> argv;
  // The pointers lead into the strings of `args`, which outlive the run.
  for (const auto& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  std::istringstream in(script);
  RunResult r;
  // The App is a temporary and is destroyed at the end of this statement, so anything it writes
  // while closing is in the streams before they are read.
  r.code = app::App(out, err, in).run(static_cast<int>(argv.size()), argv.data(), ext);
  r.events = parseLines(out.str());
  r.err = err.str();
  return r;
}

}  // namespace apprun
