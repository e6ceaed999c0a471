// GamesApi: the address limit is taken before anything else (even a bad
// token costs a try), the account limit once the token is good. A store
// failure answers 503 without its text: SQL errors stay in the server's log.
#include "online/GamesApi.h"

#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>

#include "online/NameRule.h"
#include "online/Secrets.h"
#include "online/Sha256.h"

namespace online {

namespace {

using nlohmann::json;

ApiResponse answer(int status, const json& body) {
  // With the replace handler, invalid UTF-8 in a string becomes a replacement character; the
  // default handler would make dump throw.
  return ApiResponse{status, body.dump(-1, ' ', false, json::error_handler_t::replace), {}};
}

ApiResponse error(int status, const std::string& reason) { return answer(status, json{{"error", reason}}); }

ApiResponse tooMany(int seconds) {
  ApiResponse r = error(429, "too many requests");
  r.headers.emplace_back("Retry-After", std::to_string(seconds));
  return r;
}

std::string header(const ApiRequest& r, const char* name) {
  // The lookup is exact, so callers pass the name in lower case, as ApiRequest stores it. A
  // missing header and an empty one look the same to them.
  auto it = r.headers.find(name);
  return it == r.headers.end() ? std::string() : it->second;
}

// The refusal text in upload spells out this same rule, so the two have to change together.
bool validKey(const std::string& key) {
  if (key.size() < 8 || key.size() > 64) return false;
  for (char c : key)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
      return false;
  return true;
}

json boardEntry(const BoardRow& r) { return json{{"rank", r.rank}, {"id", r.id}, {"name", r.name}, {"total", r.total}}; }

unsigned drawNameNumber() {
  // One generator per thread, because requests are handled on several threads and mt19937 has no
  // locking of its own.
  static thread_local std::mt19937 gen{std::random_device{}()};
  return static_cast<unsigned>(gen());
}

constexpr const char* kGamesPrefix = "/v1/games/";

}  // namespace

// The limiters read limits_, not the moved-from parameter, which works because limits_ is declared
// before them in the class. Sign-ups are set per hour but passed per minute: 30 an hour becomes
// 0.5.
GamesApi::GamesApi(GamesStore& store, ApiLimits limits, Clock clock)
    : store_(store),
      limits_(std::move(limits)),
      clock_(std::move(clock)),
      perAddress_(limits_.addressPerMinute, limits_.addressBurst),
      perAccount_(limits_.accountPerMinute, limits_.accountBurst),
      signups_(limits_.signupPerHour / 60.0, limits_.signupBurst) {}

ApiResponse GamesApi::handle(const ApiRequest& request) {
  ApiResponse response;
  try {
    response = route(request);
  } catch (const std::exception& e) {
    std::cerr << "games server: " << request.method << " " << request.path << ": " << e.what() << "\n";
    response = error(503, "storage unavailable, try again later");
  }
  // Added after the catch, so refusals and the 503 carry the CORS headers too and the page's
  // script can read them.
  addCors(request, response);
  response.headers.emplace_back("Cache-Control", "no-store");
  return response;
}

ApiResponse GamesApi::route(const ApiRequest& request) {
  // A preflight is answered before the address limit and takes nothing from it.
  if (request.method == "OPTIONS") return preflight(request);
  // Zero from take lets the request through; any other value is sent back as the seconds in
  // Retry-After.
  if (int wait = perAddress_.take(request.address, clock_())) return tooMany(wait);
  const std::string& path = request.path;
  const std::string& m = request.method;
  if (path == "/v1/health") return m == "GET" ? answer(200, json{{"ok", true}}) : error(405, "use GET");
  if (path == "/v1/accounts") return m == "POST" ? createAccount(request) : error(405, "use POST");
  if (path == "/v1/board") return m == "GET" ? board(request) : error(405, "use GET");
  // Settled before signedIn, so an unknown path gets its 404 without a token or a store lookup.
  // The size test makes the bare prefix, with no job id behind it, unknown as well. On a known
  // path the token is checked before the method, so a wrong method without a token answers 401,
  // not 405.
  const bool known = path == "/v1/me" || path == "/v1/me/name" || path == "/v1/games" ||
                     (path.rfind(kGamesPrefix, 0) == 0 && path.size() > std::string(kGamesPrefix).size());
  if (!known) return error(404, "no such resource");
  ApiResponse refusal;
  const std::optional<AccountRow> account = signedIn(request, refusal);
  if (!account) return refusal;
  if (path == "/v1/me") return m == "GET" ? me(*account) : error(405, "use GET");
  if (path == "/v1/me/name") return m == "PUT" ? rename(*account, request) : error(405, "use PUT");
  if (path == "/v1/games") return m == "POST" ? upload(*account, request) : error(405, "use POST");
  return m == "GET" ? jobState(*account, path.substr(std::string(kGamesPrefix).size())) : error(405, "use GET");
}

ApiResponse GamesApi::preflight(const ApiRequest& request) const {
  // The unset page origin is tested first: a request without an Origin header also yields an empty
  // string, and the two would compare equal.
  if (limits_.pageOrigin.empty() || header(request, "origin") != limits_.pageOrigin)
    return error(403, "origin not allowed");
  // Access-Control-Allow-Origin is not set here, because handle runs addCors on this answer as on
  // the others.
  ApiResponse r{204, "", {}};
  r.headers.emplace_back("Access-Control-Allow-Methods", "GET, POST, PUT, OPTIONS");
  r.headers.emplace_back("Access-Control-Allow-Headers", "Authorization, Content-Type, Idempotency-Key");
  r.headers.emplace_back("Access-Control-Max-Age", "600");
  return r;
}

void GamesApi::addCors(const ApiRequest& request, ApiResponse& response) const {
  if (limits_.pageOrigin.empty() || header(request, "origin") != limits_.pageOrigin) return;
  response.headers.emplace_back("Access-Control-Allow-Origin", limits_.pageOrigin);
  // Without this, a script on the page could not read Retry-After from a cross-origin 429.
  response.headers.emplace_back("Access-Control-Expose-Headers", "Retry-After");
  response.headers.emplace_back("Vary", "Origin");
}

std::optional<AccountRow> GamesApi::signedIn(const ApiRequest& request, ApiResponse& refusal) {
  const std::string auth = header(request, "authorization");
  const std::string prefix = "Bearer ";
  std::optional<TokenParts> parts;
  if (auth.rfind(prefix, 0) == 0) parts = Secrets::splitToken(std::string_view(auth).substr(prefix.size()));
  std::optional<AccountRow> account;
  if (parts) account = store_.account(parts->accountId);
  // The hash is computed and compared even for an unknown id, so the time
  // does not tell which ids exist.
  const std::string presented = Secrets::hashSecret(parts ? parts->secret : std::string());
  // sameDigest stands left of the && so that it runs even when no row was found. The account test
  // after it is what refuses an unknown id, whatever the comparison says.
  const bool good = Secrets::sameDigest(presented, account ? account->tokenHash : std::string(64, '0')) && account;
  if (!good) {
    refusal = error(401, "sign in: a valid Authorization: Bearer token is needed");
    return std::nullopt;
  }
  // Charged only once the token has matched, so requests with a wrong secret cannot use up the
  // account's allowance.
  if (int wait = perAccount_.take(account->id, clock_())) {
    refusal = tooMany(wait);
    return std::nullopt;
  }
  return account;
}

ApiResponse GamesApi::createAccount(const ApiRequest& request) {
  // Checked before the sign-up limiter, so an oversized body does not cost the address one of its
  // sign-ups.
  if (request.body.size() > limits_.maxJsonBytes) return error(413, "body too large");
  if (int wait = signups_.take(request.address, clock_())) return tooMany(wait);
  for (int attempt = 0; attempt < 5; ++attempt) {
    // The secret leaves only in the 201 answer; the store receives its hash, so the token cannot
    // be shown again later.
    const std::string secret = Secrets::randomHex(32);
    AccountRow a{Secrets::randomHex(8), NameRule::generated(drawNameNumber()), 0, Secrets::hashSecret(secret)};
    // False means the id was taken, and the next round draws a new id, secret and name. After five
    // failures the throw below becomes a 503 in handle.
    if (store_.createAccount(a, clock_()))
      return answer(201, json{{"id", a.id}, {"token", a.id + "." + secret}, {"name", a.name}});
  }
  throw std::runtime_error("five account ids in a row were taken");
}

ApiResponse GamesApi::me(const AccountRow& account) {
  return answer(200, json{{"id", account.id},
                          {"name", account.name},
                          {"total", account.total},
                          {"achievements", store_.achievements(account.id)}});
}

ApiResponse GamesApi::rename(const AccountRow& account, const ApiRequest& request) {
  if (request.body.size() > limits_.maxJsonBytes) return error(413, "body too large");
  // The false argument makes parse return a discarded value instead of throwing; a throw would end
  // in handle as a 503 rather than a 400. The contains test must precede body["name"], since
  // indexing a const object by a missing key is undefined.
  const json body = json::parse(request.body, nullptr, false);
  if (body.is_discarded() || !body.is_object() || !body.contains("name") || !body["name"].is_string())
    return error(400, "expected a JSON object with a string \"name\"");
  std::string why;
  const std::optional<std::string> name = NameRule::check(body["name"].get<std::string>(), why);
  if (!name) return error(400, why);
  store_.setName(account.id, *name);
  // Answers with the name as stored, which may differ from the one sent: " Ann " comes back as
  // "Ann".
  return answer(200, json{{"name", *name}});
}

ApiResponse GamesApi::upload(const AccountRow& account, const ApiRequest& request) {
  const std::string key = header(request, "idempotency-key");
  if (!validKey(key)) return error(400, "Idempotency-Key must be 8 to 64 of A-Z a-z 0-9 _ -");
  if (request.body.size() > limits_.maxReplayBytes) return error(413, "replay over the size cap");
  if (request.body.empty()) return error(400, "empty replay");
  const std::string type = header(request, "content-type");
  // A missing type is accepted, and the prefix match lets parameters follow the type.
  if (!type.empty() && type.rfind("application/octet-stream", 0) != 0)
    return error(415, "send the replay as application/octet-stream");
  bool created = false;
  // When the account has used this key before, addJob returns the earlier job and leaves created
  // false. The answer then carries that job's id, not the one drawn here, with 200 in place of
  // 202, so a client can repeat an upload whose answer it lost.
  const JobRow job =
      store_.addJob(NewJob{account.id, key, Secrets::randomHex(16), request.body, Sha256::hex(request.body)}, clock_(),
                    created);
  // A worker's claim is not shown: clients see only pending, counted or refused. jobState maps the
  // state the same way.
  json body{{"job", job.id}, {"state", job.state == "running" ? "pending" : job.state}};
  return answer(created ? 202 : 200, body);
}

ApiResponse GamesApi::jobState(const AccountRow& account, const std::string& jobId) {
  // The account id is part of the lookup, so another account's job gives the same 404 as one that
  // does not exist.
  const std::optional<JobRow> job = store_.job(account.id, jobId);
  if (!job) return error(404, "no such job for this account");
  json body{{"job", job->id}, {"state", job->state == "running" ? "pending" : job->state}};
  if (job->state == "counted") body["coins"] = job->coins;
  if (job->state == "refused") body["reason"] = job->reason;
  return answer(200, body);
}

ApiResponse GamesApi::board(const ApiRequest& request) {
  json top = json::array();
  for (const BoardRow& r : store_.top(10)) top.push_back(boardEntry(r));
  json body{{"top", top}, {"me", nullptr}, {"around", json::array()}};
  // The board is public, but a request that does send Authorization must pass signedIn; a bad
  // token gets the refusal, not the anonymous board.
  if (header(request, "authorization").empty()) return answer(200, body);
  ApiResponse refusal;
  const std::optional<AccountRow> account = signedIn(request, refusal);
  if (!account) return refusal;
  // top, rankOf and around are separate transactions, so a game counted between them can make the
  // parts of one answer disagree slightly.
  if (const std::optional<BoardRow> mine = store_.rankOf(account->id)) {
    body["me"] = json{{"rank", mine->rank}, {"total", mine->total}};
    // Up to two rows each side: rank 7 gets ranks 5, 6, 8 and 9, while rank 1 gets only 2 and 3.
    for (const BoardRow& r : store_.around(*mine, 2)) body["around"].push_back(boardEntry(r));
  }
  return answer(200, body);
}

}  // namespace online
