// ServerOptions: the command line of zorvika-games-server (serve, the
// default, or worker) read into settings, with a clear message when wrong.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "online/ApiLimits.h"
#include "online/HttpFront.h"
#include "online/Verifier.h"
#include "online/VerifierWorker.h"

namespace online {

struct ServerOptions {
  bool worker = false;
  bool help = false;
  std::string database = "sqlite:zorvika-games.db";
  int connections = 8;
  int workers = 0;  // worker processes the server starts beside itself
  HttpSettings http;
  ApiLimits limits;
  VerifierSettings verifier;
  WorkerSettings work;

  // Nothing with `error` set when the line is wrong.
  static std::optional<ServerOptions> parse(const std::vector<std::string>& args, std::string& error);
  static const char* usage();
};

}  // namespace online
