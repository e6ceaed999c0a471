// FakeGamesServer: a small games server for the client's tests, on
// 127.0.0.1 at a port the system picks: accounts, names, the board, replay
// jobs by idempotency key, and switches that make it fail the ways a real
// one does (down, slow to answer, a lost answer, a rate limit). It keeps
// every request it saw, so a test can say what went over the wire.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fake {

class FakeGamesServer {
 public:
  struct Seen {
    std::string method, target, auth, idempotencyKey, body;
  };
  struct Account {
    std::string token, name;
    long long total = 0;
    std::vector<std::string> achievements;
  };

  // 0: any free port.
  explicit FakeGamesServer(int port = 0) {
    routes();
    // One request a connection: a client's idle connection would otherwise
    // hold the server's end open for seconds when the test is over.
    server_.set_keep_alive_max_count(1);
    port_ = port ? (server_.bind_to_port("127.0.0.1", port) ? port : -1) : server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Bound and listening already; the loop only waits for the thread (at most 2 s).
    for (int i = 0; i < 2000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~FakeGamesServer() {
    server_.stop();
    thread_.join();
  }

  int port() const { return port_; }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // Switches.
  std::atomic<int> failWith{0};          // answer every request with this status (0: serve)
  std::atomic<int> retryAfter{0};        // with failWith 429: the Retry-After it sends
  std::atomic<int> loseNextGameAnswer{0};  // take the upload, then answer 500 as if the answer was lost
  std::atomic<long long> coinsPerGame{40};
  std::atomic<int> refuseNextGame{0};    // the next new upload's re-run does not reach its claim

  std::vector<Seen> seen() {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  int count(const std::string& method, const std::string& targetPrefix) {
    int n = 0;
    for (const Seen& s : seen())
      if (s.method == method && s.target.rfind(targetPrefix, 0) == 0) ++n;
    return n;
  }
  std::map<std::string, Account> accounts() {
    std::lock_guard lock(mutex_);
    return accounts_;
  }
  // Another player on the board.
  void addPlayer(const std::string& id, const std::string& name, long long total) {
    std::lock_guard lock(mutex_);
    accounts_[id] = {"token-of-" + id, name, total, {}};
  }
  void grant(const std::string& id, const std::string& achievement) {
    std::lock_guard lock(mutex_);
    accounts_[id].achievements.push_back(achievement);
  }
  int jobs() {
    std::lock_guard lock(mutex_);
    return static_cast<int>(jobs_.size());
  }

 private:
  using Json = nlohmann::json;

  void reply(httplib::Response& res, int status, const Json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
  }
  bool refused(const httplib::Request& req, httplib::Response& res) {
    {
      std::lock_guard lock(mutex_);
      seen_.push_back({req.method, req.target, req.get_header_value("Authorization"),
                       req.get_header_value("Idempotency-Key"), req.body});
    }
    const int status = failWith;
    if (!status) return false;
    if (status == 429 && retryAfter) res.set_header("Retry-After", std::to_string(retryAfter));
    reply(res, status, {{"error", "failing on purpose"}});
    return true;
  }
  // The account of the request's bearer token, or null (and a 401 sent).
  Account* caller(const httplib::Request& req, httplib::Response& res, std::string& id) {
    const std::string auth = req.get_header_value("Authorization");
    for (auto& [key, a] : accounts_)
      if (auth == "Bearer " + a.token) {
        id = key;
        return &a;
      }
    reply(res, 401, {{"error", "no such token"}});
    return nullptr;
  }
  Json row(int rank, const std::string& id, const Account& a) {
    return {{"rank", rank}, {"id", id}, {"name", a.name}, {"total", a.total}};
  }

  void routes() {
    server_.Post("/v1/accounts", [this](const httplib::Request& req, httplib::Response& res) {
      if (refused(req, res)) return;
      std::lock_guard lock(mutex_);
      const std::string id = "acc" + std::to_string(accounts_.size() + 1);
      accounts_[id] = {"secret-" + id + "-tok", "Player " + std::to_string(4800 + accounts_.size()), 0, {}};
      reply(res, 201, {{"id", id}, {"token", accounts_[id].token}, {"name", accounts_[id].name}});
    });
    server_.Get("/v1/me", [this](const httplib::Request& req, httplib::Response& res) {
      if (refused(req, res)) return;
      std::lock_guard lock(mutex_);
      std::string id;
      if (Account* a = caller(req, res, id))
        reply(res, 200, {{"id", id}, {"name", a->name}, {"total", a->total}, {"achievements", a->achievements}});
    });
    server_.Put("/v1/me/name", [this](const httplib::Request& req, httplib::Response& res) {
      if (refused(req, res)) return;
      std::lock_guard lock(mutex_);
      std::string id;
      Account* a = caller(req, res, id);
      if (!a) return;
      const Json body = Json::parse(req.body, nullptr, false);
      const std::string name = body.is_object() && body["name"].is_string() ? body["name"].get<std::string>() : "";
      if (name.empty() || name.size() > 20 || name.find('!') != std::string::npos)
        return reply(res, 400, {{"error", "name refused: letters, digits, space, _ - . only"}});
      a->name = name;
      reply(res, 200, {{"name", name}});
    });
    server_.Post("/v1/games", [this](const httplib::Request& req, httplib::Response& res) {
      if (refused(req, res)) return;
      std::lock_guard lock(mutex_);
      std::string id;
      Account* a = caller(req, res, id);
      if (!a) return;
      const std::string key = req.get_header_value("Idempotency-Key");
      if (key.size() < 8) return reply(res, 400, {{"error", "bad Idempotency-Key"}});
      const bool again = jobs_.count(key) > 0;
      if (!again) {
        jobs_[key] = "job-" + std::to_string(jobs_.size() + 1);
        if (refuseNextGame.exchange(0)) refusedKeys_.insert(key);
        else a->total += coinsPerGame;
      }
      if (loseNextGameAnswer.exchange(0)) return reply(res, 500, {{"error", "lost"}});
      reply(res, again ? 200 : 202, {{"job", jobs_[key]}, {"state", "pending"}});
    });
    server_.Get(R"(/v1/games/([A-Za-z0-9_-]+))", [this](const httplib::Request& req, httplib::Response& res) {
      if (refused(req, res)) return;
      std::lock_guard lock(mutex_);
      for (const auto& [key, job] : jobs_)
        if (job == req.matches[1].str()) {
          if (refusedKeys_.count(key)) return reply(res, 200, {{"job", job}, {"state", "refused"}, {"reason", "claim not reached"}});
          return reply(res, 200, {{"job", job}, {"state", "counted"}, {"coins", coinsPerGame.load()}});
        }
      reply(res, 404, {{"error", "no such job"}});
    });
    server_.Get("/v1/board", [this](const httplib::Request& req, httplib::Response& res) {
      if (refused(req, res)) return;
      std::lock_guard lock(mutex_);
      std::vector<std::pair<std::string, Account>> ranked(accounts_.begin(), accounts_.end());
      std::stable_sort(ranked.begin(), ranked.end(), [](const auto& x, const auto& y) { return x.second.total > y.second.total; });
      Json top = Json::array(), around = Json::array(), me = nullptr;
      std::string caller = req.get_header_value("Authorization");
      for (std::size_t i = 0; i < ranked.size(); ++i) {
        if (i < 10) top.push_back(row(static_cast<int>(i + 1), ranked[i].first, ranked[i].second));
        if (caller != "Bearer " + ranked[i].second.token) continue;
        me = {{"rank", i + 1}, {"total", ranked[i].second.total}};
        for (std::size_t j = i >= 2 ? i - 2 : 0; j < ranked.size() && j <= i + 2; ++j)
          if (j != i) around.push_back(row(static_cast<int>(j + 1), ranked[j].first, ranked[j].second));
      }
      reply(res, 200, {{"top", top}, {"me", me}, {"around", around}});
    });
  }

  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<Seen> seen_;
  std::map<std::string, Account> accounts_;
  std::map<std::string, std::string> jobs_;  // idempotency key -> job
  std::set<std::string> refusedKeys_;
};

}  // namespace fake
