// Secrets: getrandom() for every id and secret (never a seeded generator:
// an id that can be guessed opens another player's jobs).
#include "online/Secrets.h"

#include <sys/random.h>

#include <cstdio>
#include <stdexcept>

#include "online/Sha256.h"

namespace online {

std::string Secrets::randomHex(int bytes) {
  std::string raw(static_cast<std::size_t>(bytes), '\0');
  std::size_t got = 0;
  while (got < raw.size()) {
    const ssize_t n = getrandom(raw.data() + got, raw.size() - got, 0);
    if (n <= 0) throw std::runtime_error("no random bytes from the kernel");
    got += static_cast<std::size_t>(n);
  }
  std::string out;
  char pair[3];
  for (unsigned char c : raw) {
    std::snprintf(pair, sizeof pair, "%02x", c);
    out += pair;
  }
  return out;
}

std::string Secrets::hashSecret(std::string_view secret) { return Sha256::hex(secret); }

bool Secrets::sameDigest(std::string_view a, std::string_view b) {
  // Every byte is looked at whatever the first difference, so the time
  // says nothing of how much of a guess was right.
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

std::optional<TokenParts> Secrets::splitToken(std::string_view token) {
  const std::size_t dot = token.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 >= token.size()) return std::nullopt;
  for (char c : token)
    if (!(c == '.' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
  if (token.find('.', dot + 1) != std::string_view::npos || token.size() > 200) return std::nullopt;
  return TokenParts{std::string(token.substr(0, dot)), std::string(token.substr(dot + 1))};
}

}  // namespace online
