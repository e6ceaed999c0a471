// ApiFixture: the API over a fresh store of the test's backend, on a clock
// the test moves, with small helpers for the calls a client makes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "StoreBackend.h"
#include "online/GamesApi.h"

namespace onlinetest {

struct Player {
  std::string id;
  std::string token;
};

class ApiFixture : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override;
  void makeApi(online::ApiLimits limits);
  online::ApiResponse call(const std::string& method, const std::string& path, const std::string& token = "",
                           const std::string& body = "", std::map<std::string, std::string> headers = {});
  nlohmann::json json(const online::ApiResponse& r) { return nlohmann::json::parse(r.body); }
  Player signUp();
  // Uploads `bytes` under `key`; returns the job id ("" when refused).
  std::string upload(const Player& p, const std::string& key, const std::string& bytes);

  StoreBackend backend{GetParam()};
  std::unique_ptr<online::GamesStore> store;
  std::unique_ptr<online::GamesApi> api;
  std::int64_t now = 1'000'000;
  std::string address = "127.0.0.1";
};

}  // namespace onlinetest
