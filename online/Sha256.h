// Sha256: the SHA-256 digest of a byte string, as 64 lowercase hex digits.
// Tokens and replays are hashed with it; nothing here is secret.
#pragma once

#include <string>
#include <string_view>

namespace online {

class Sha256 {
 public:
  static std::string hex(std::string_view bytes);
};

}  // namespace online
