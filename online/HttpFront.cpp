// HttpFront: every method goes to one handler (GamesApi routes), so an
// unknown path or method gets the API's JSON error, not the library's page.
#include "online/HttpFront.h"

#include <httplib.h>

#include <cctype>
#include <nlohmann/json.hpp>

namespace online {

namespace {

ApiRequest fromHttp(const httplib::Request& req) {
  ApiRequest r;
  r.method = req.method;
  r.path = req.path;
  r.body = req.body;
  r.address = req.remote_addr;
  for (const auto& [name, value] : req.headers) {
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    r.headers.emplace(lower, value);  // the first of a repeated header counts
  }
  return r;
}

void toHttp(const ApiResponse& a, httplib::Response& res) {
  res.status = a.status;
  for (const auto& [name, value] : a.headers) res.set_header(name, value);
  if (!a.body.empty()) res.set_content(a.body, "application/json; charset=utf-8");
}

}  // namespace

HttpFront::HttpFront(GamesApi& api, HttpSettings settings)
    : api_(api), settings_(std::move(settings)), server_(std::make_unique<httplib::Server>()) {}

HttpFront::~HttpFront() = default;

bool HttpFront::serve(const std::function<void(int)>& ready) {
  httplib::Server& s = *server_;
  const int threads = settings_.threads;
  s.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
  s.set_payload_max_length(settings_.maxBodyBytes);
  s.set_read_timeout(10, 0);
  s.set_write_timeout(10, 0);
  s.set_keep_alive_timeout(2);
  auto handler = [this](const httplib::Request& req, httplib::Response& res) { toHttp(api_.handle(fromHttp(req)), res); };
  s.Get(".*", handler);
  s.Post(".*", handler);
  s.Put(".*", handler);
  s.Delete(".*", handler);
  s.Patch(".*", handler);
  s.Options(".*", handler);
  // What the library answers itself (a body over the cap, a bad request line) in the API's shape.
  s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (!res.body.empty()) return;
    const std::string why = res.status == 413 ? "body over the size cap" : "bad request";
    res.set_content(nlohmann::json{{"error", why}}.dump(), "application/json; charset=utf-8");
  });
  int port = settings_.port;
  if (port == 0) port = s.bind_to_any_port(settings_.host.c_str());
  else if (!s.bind_to_port(settings_.host.c_str(), port)) port = -1;
  if (port <= 0) return false;
  ready(port);
  return s.listen_after_bind();
}

void HttpFront::stop() { server_->stop(); }

}  // namespace online
