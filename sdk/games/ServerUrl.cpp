// ServerUrl: a strict reader: anything beyond scheme, host and port is
// refused rather than guessed at.
#include "sdk/games/ServerUrl.h"

#include <cctype>

namespace games {

namespace {

bool hostChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_'; }

bool validHost(const std::string& h) {
  if (h.empty() || h.size() > 253) return false;
  if (h.front() == '[') {
    // "[]" is refused for its size. Inside the brackets only the characters are checked, not how
    // they are grouped.
    if (h.size() < 3 || h.back() != ']') return false;
    for (std::size_t i = 1; i + 1 < h.size(); ++i)
      if (!std::isxdigit(static_cast<unsigned char>(h[i])) && h[i] != ':' && h[i] != '.') return false;
    return true;
  }
  for (char c : h)
    if (!hostChar(c)) return false;
  return true;
}

bool readPort(const std::string& text, int& port) {
  // At most five digits keep `n` within 99999, so the sum cannot overflow before the range check.
  // 0 is refused, as a port of 0 means none was given.
  if (text.empty() || text.size() > 5) return false;
  int n = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    n = n * 10 + (c - '0');
  }
  if (n < 1 || n > 65535) return false;
  port = n;
  return true;
}

}  // namespace

bool ServerUrl::parse(const std::string& text, ServerUrl& out, std::string& why) {
  // Set first so that every early return carries it; only success clears it. `out` stays untouched
  // until everything has passed.
  why = "an address like http://127.0.0.1:8080 (http or https, a host, an optional port)";
  ServerUrl url;
  const std::size_t colon = text.find("://");
  if (colon == std::string::npos) return false;
  url.scheme = text.substr(0, colon);
  if (url.scheme != "http" && url.scheme != "https") return false;
  std::string rest = text.substr(colon + 3);
  // One closing slash is dropped; a second one is caught as a path just below.
  if (!rest.empty() && rest.back() == '/') rest.pop_back();
  if (rest.find_first_of("/?#@ ") != std::string::npos) return false;
  const std::size_t close = rest.rfind(']');
  const std::size_t portColon = rest.rfind(':');
  // A colon starts a port only after the closing bracket. In "[::1]:8080" the bracket is at 4 and
  // the last colon at 5, so the port is 8080; in "[::1]" the last colon is at 2 and belongs to the
  // host.
  if (portColon != std::string::npos && (close == std::string::npos || portColon > close)) {
    if (!readPort(rest.substr(portColon + 1), url.port)) return false;
    rest.resize(portColon);
  }
  if (!validHost(rest)) return false;
  url.host = rest;
  out = url;
  why.clear();
  return true;
}

std::string ServerUrl::base() const {
  // Appended piece by piece: gcc 12 warns (falsely, -Wrestrict) on ":" + string.
  std::string out = scheme;
  out.append("://").append(host);
  if (port) out.append(1, ':').append(std::to_string(port));
  return out;
}

}  // namespace games
