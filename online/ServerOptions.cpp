// ServerOptions: numbers are checked against a range, so a typo in a cap or
// a rate is an error at start, not a server that refuses everything.
#include "online/ServerOptions.h"

#include <charconv>

namespace online {

namespace {

// Turns command-line words into settings, stopping at the first error with a message for the
// caller. An optional leading mode word is taken first, then flags that stand alone, then options
// that consume the next word as their value. Numeric values pass through this helper, which
// accepts text only if all of it is a number within the inclusive range, and leaves `out`
// untouched otherwise. Checks that span several options run after the loop, so option order does
// not matter to them.
bool number(const std::string& text, double low, double high, double& out) {
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < low || v > high) return false;
  out = v;
  return true;
}

}  // namespace

// The defaults and burst sizes are written out as text here, so a change to a default or to a
// burst ratio in parse has to be repeated by hand.
const char* ServerOptions::usage() {
  return "usage: zorvika-games-server [serve] [options]    the HTTP service\n"
         "       zorvika-games-server worker --game FILE [options]    a verifier worker\n"
         "  --db ADDRESS           sqlite:FILE (default sqlite:zorvika-games.db) or postgresql://user@host:port/db\n"
         "  --host ADDRESS         address to listen on (default 127.0.0.1; put TLS in a reverse proxy)\n"
         "  --port N               port (default 8470; 0 picks a free one)\n"
         "  --origin URL           the page's origin, the only one CORS answers (default: none)\n"
         "  --threads N            request threads (default 32)\n"
         "  --connections N        PostgreSQL connections (default 8)\n"
         "  --max-replay-bytes N   upload size cap (default 1048576)\n"
         "  --rate-address N       requests a minute per address (default 600, bursts of 120)\n"
         "  --rate-account N       requests a minute per account (default 120, bursts of 40)\n"
         "  --rate-signup N        new accounts an hour per address (default 30, bursts of 10)\n"
         "  --workers N            serve: also start N worker processes (needs --game)\n"
         "  --game FILE            the game binary that re-runs replays\n"
         "  --time-cap S           seconds a re-run may take (default 60)\n"
         "  --lease S              seconds before a silent worker's job goes to another (default 120)\n"
         "  --until-empty          worker: stop when no job waits\n";
}

std::optional<ServerOptions> ServerOptions::parse(const std::vector<std::string>& args, std::string& error) {
  ServerOptions o;
  std::size_t i = 0;
  // The mode word counts only in first place; without it i stays at 0 and the mode remains serve.
  // Anywhere else the word is read as an option and refused.
  if (i < args.size() && (args[i] == "serve" || args[i] == "worker")) o.worker = args[i++] == "worker";
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      o.help = true;
      continue;
    }
    if (a == "--until-empty") {
      o.work.untilEmpty = true;
      continue;
    }
    // The standalone flags are handled above, so whatever gets here needs a value. A last word
    // without one is reported before its name is looked up, hence the two-way message.
    if (i + 1 >= args.size()) {
      error = a + ": unknown option or missing value";
      return std::nullopt;
    }
    const std::string& v = args[++i];
    double n = 0;
    // Leaves the value in n on success and fills `error` on failure, so each numeric branch only
    // has to return.
    auto num = [&](double low, double high) {
      if (number(v, low, high, n)) return true;
      error = a + " " + v + ": expected a number from " + std::to_string(int(low)) + " to " + std::to_string(long(high));
      return false;
    };
    // Ranges are checked before the casts, which drop fractions: "--threads 2.9" gives 2, while
    // "--lease 1.5" keeps its half second as 1500 ms. A rate option also resets its burst, so 600
    // per address gives 120 and 120 per account gives 40; the floor of 1 keeps a low rate such as
    // 2 from a burst below one request.
    if (a == "--db") o.database = v;
    else if (a == "--host") o.http.host = v;
    else if (a == "--origin") o.limits.pageOrigin = v;
    else if (a == "--game") o.verifier.command = {v};
    else if (a == "--port") { if (!num(0, 65535)) return std::nullopt; o.http.port = int(n); }
    else if (a == "--threads") { if (!num(1, 1024)) return std::nullopt; o.http.threads = int(n); }
    else if (a == "--connections") { if (!num(1, 256)) return std::nullopt; o.connections = int(n); }
    else if (a == "--workers") { if (!num(0, 256)) return std::nullopt; o.workers = int(n); }
    else if (a == "--max-replay-bytes") { if (!num(1, 1e9)) return std::nullopt; o.limits.maxReplayBytes = std::size_t(n); }
    else if (a == "--rate-address") { if (!num(1, 1e9)) return std::nullopt; o.limits.addressPerMinute = n; o.limits.addressBurst = std::max(1.0, n / 5); }
    else if (a == "--rate-account") { if (!num(1, 1e9)) return std::nullopt; o.limits.accountPerMinute = n; o.limits.accountBurst = std::max(1.0, n / 3); }
    else if (a == "--rate-signup") { if (!num(1, 1e9)) return std::nullopt; o.limits.signupPerHour = n; o.limits.signupBurst = std::max(1.0, n / 3); }
    else if (a == "--time-cap") { if (!num(1, 86400)) return std::nullopt; o.verifier.timeoutSeconds = int(n); }
    else if (a == "--lease") { if (!num(1, 86400)) return std::nullopt; o.work.leaseMs = std::int64_t(n * 1000); }
    else {
      error = a + ": unknown option";
      return std::nullopt;
    }
  }
  // Computed after the loop so that it follows --max-replay-bytes; the extra 4096 bytes leave room
  // in the body beyond a replay of the largest size.
  o.http.maxBodyBytes = o.limits.maxReplayBytes + 4096;
  // Both worker mode and a server that starts workers need the game binary; a request for help is
  // let through without it.
  if ((o.worker || o.workers > 0) && o.verifier.command.empty() && !o.help) {
    error = "a worker needs --game FILE, the game binary that re-runs replays";
    return std::nullopt;
  }
  return o;
}

}  // namespace online
