// ContentHash: one 64-bit digest of every file under the content folder
// (names and bytes), so a replay knows the scenes it was played on.
#pragma once

#include <cstdint>
#include <filesystem>

namespace app {

class ContentHash {
 public:
  // FNV-1a over the files in name order; 0 when the folder cannot be read.
  static std::uint64_t of(const std::filesystem::path& contentDir);
};

}  // namespace app
