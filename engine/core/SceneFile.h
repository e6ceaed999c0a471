// SceneFile: one scene file as the loader may read it: found, links followed,
// as a regular file inside the content folder, under a size limit, and JSON
// no deeper than a nesting limit.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class SceneFile {
 public:
  // Far above real content: its largest file has 18 KB and 12 levels.
  static constexpr std::size_t kMaxBytes = 1024 * 1024;
  static constexpr int kMaxNesting = 100;

  // True when `file` resolves (links followed) to a regular file inside
  // `root`; else false with `why` (the file is not named in it).
  static bool check(const std::filesystem::path& root, const std::filesystem::path& file, std::string& why);
  // check(), then the bytes, at most kMaxBytes, read without ever blocking.
  static bool read(const std::filesystem::path& root, const std::filesystem::path& file, std::string& text,
                   std::string& why);
  // JSON no deeper than kMaxNesting; else false with `why` naming the
  // place (like include[0].override.a) or quoting the syntax error.
  static bool parse(const std::string& text, nlohmann::json& out, std::string& why);
};

}  // namespace engine
