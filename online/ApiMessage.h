// ApiMessage: one request to the service and its answer, free of the HTTP
// library, so the API is tested and fuzzed without a socket.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace online {

struct ApiRequest {
  std::string method;
  std::string path;                            // without the query
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
  std::string address;  // the peer's address
};

struct ApiResponse {
  int status = 200;
  std::string body;  // JSON
  std::vector<std::pair<std::string, std::string>> headers;
};

}  // namespace online
