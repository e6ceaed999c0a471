// ServerUrl: the address of an online games server as a setting or the
// command line gives it, checked before anything is sent there.
#pragma once

#include <string>

namespace games {

class ServerUrl {
 public:
  std::string scheme;  // "http" or "https"
  std::string host;    // a name, an IPv4 address or a bracketed IPv6 one
  int port = 0;        // 0: the scheme's own

  // "http://127.0.0.1:8080" and the like: no user, query or fragment; a path
  // of "/" at most. False with `why` ("expected ...") otherwise.
  static bool parse(const std::string& text, ServerUrl& out, std::string& why);
  // scheme://host[:port], as parsed.
  std::string base() const;
};

}  // namespace games
