// ContentHash: names are hashed relative to the folder, so the same content
// installed elsewhere (a build tree, a prefix, the page's files) agrees.
#include "app/ContentHash.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace app {

namespace {

// Start value and prime of 64-bit FNV-1a. Changing either changes the digests, so they would no
// longer match those computed before.
constexpr std::uint64_t kOffset = 0xcbf29ce484222325ull;
constexpr std::uint64_t kPrime = 0x100000001b3ull;

void mix(std::uint64_t& h, const char* data, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    // Without the cast a signed char above 127 would be sign-extended into the upper bits, and
    // digests would differ between platforms.
    h ^= static_cast<unsigned char>(data[i]);
    h *= kPrime;
  }
}

}  // namespace

std::uint64_t ContentHash::of(const std::filesystem::path& contentDir) {
  std::error_code ec;
  std::vector<std::string> names;
  for (auto it = std::filesystem::recursive_directory_iterator(contentDir, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec)) names.push_back(it->path().lexically_relative(contentDir).generic_string());
  // An empty folder gives the same 0 as an unreadable one.
  if (ec || names.empty()) return 0;
  // Directory iteration has no fixed order, so unsorted names could give the same content
  // different digests.
  std::sort(names.begin(), names.end());
  std::uint64_t h = kOffset;
  std::vector<char> buffer(65536);
  for (const std::string& name : names) {
    // The terminating zero is hashed too, so file "ab" holding "c" differs from file "a" holding
    // "bc".
    mix(h, name.c_str(), name.size() + 1);
    std::ifstream in(contentDir / name, std::ios::binary);
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0)
      mix(h, buffer.data(), static_cast<std::size_t>(in.gcount()));
  }
  return h;
}

}  // namespace app
