// ReplayUploads: the replays of finished games on their way to the server:
// kept in the games file until the server has counted or refused them, sent
// one at a time with an idempotency key chosen once (a resend never counts
// twice), retried with a growing wait while the server does not answer, and
// followed until the server's verdict. Dispatcher jobs only.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "sdk/games/GamesEvent.h"
#include "sdk/games/ServerApi.h"

namespace games {

class OnlineBook;

class ReplayUploads {
 public:
  using Record = std::function<void(std::string, std::vector<std::pair<std::string, GamesEvent::Value>>)>;
  static constexpr double kFirstWait = 1.0;   // seconds before the first retry
  static constexpr double kLongestWait = 60.0;
  static constexpr std::size_t kMaxReplayBytes = 16u << 20;
  static constexpr std::size_t kMaxWaiting = 1000;

  ReplayUploads(ServerApi& api, sdk::Dispatcher& dispatcher, std::mutex& bookMutex, OnlineBook& book, Record record,
                std::function<void()> counted);

  // A fresh key: 32 of [A-Za-z0-9].
  static std::string newKey();
  void add(const std::string& key, const std::string& replay);
  // Signed in: sends what waits and follows what was taken. Signed out: holds.
  void setActive(bool active);

 private:
  void pump();
  void poll();
  void sent(const std::string& key, const HttpReply& reply);
  void polled(const std::string& key, const std::string& job, const HttpReply& reply);
  void later(bool& armed, double& wait, double asked, void (ReplayUploads::*step)());
  static bool wellFormedJob(const std::string& job);

  ServerApi& api_;
  sdk::Dispatcher& dispatcher_;
  std::mutex& bookMutex_;
  OnlineBook& book_;
  Record record_;
  std::function<void()> counted_;
  bool active_ = false;
  bool sending_ = false, polling_ = false;
  bool sendArmed_ = false, pollArmed_ = false;  // a retry is scheduled
  double sendWait_ = 0, pollWait_ = 0;          // the next retry's wait; 0 after a success
};

}  // namespace games
