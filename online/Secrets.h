// Secrets: random account ids, job ids and tokens, the token's stored hash,
// and the constant-time comparison a presented token is checked with.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace online {

// A bearer token is "<account id>.<secret>": the id finds the account, the
// secret's hash is compared in constant time, so no lookup depends on it.
struct TokenParts {
  std::string accountId;
  std::string secret;
};

class Secrets {
 public:
  // `bytes` random bytes from the kernel as lowercase hex.
  static std::string randomHex(int bytes);
  static std::string hashSecret(std::string_view secret);
  static bool sameDigest(std::string_view a, std::string_view b);
  static std::optional<TokenParts> splitToken(std::string_view token);
};

}  // namespace online
