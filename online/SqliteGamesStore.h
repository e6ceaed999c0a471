// SqliteGamesStore: the one-machine backend, a SQLite file in WAL mode that
// the server and its worker processes share (busy waits bounded by a timeout).
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "online/GamesStore.h"

struct sqlite3;

namespace online {

class SqliteGamesStore : public GamesStore {
 public:
  // Throws std::runtime_error naming the file when it cannot be opened.
  explicit SqliteGamesStore(const std::string& path);
  ~SqliteGamesStore() override;

  bool createAccount(const AccountRow& account, std::int64_t nowMs) override;
  std::optional<AccountRow> account(const std::string& id) override;
  std::vector<std::string> achievements(const std::string& accountId) override;
  void setName(const std::string& accountId, const std::string& name) override;
  JobRow addJob(const NewJob& job, std::int64_t nowMs, bool& created) override;
  std::optional<JobRow> job(const std::string& accountId, const std::string& jobId) override;
  std::optional<ClaimedJob> claimJob(std::int64_t nowMs, std::int64_t leaseMs) override;
  bool finishJob(const std::string& jobId, const Verdict& verdict, std::int64_t nowMs) override;
  std::vector<BoardRow> top(int count) override;
  std::optional<BoardRow> rankOf(const std::string& accountId) override;
  std::vector<BoardRow> around(const BoardRow& me, int reach) override;

 private:
  void exec(const char* sql);

  sqlite3* db_ = nullptr;
  std::string path_;
  std::mutex mutex_;  // one connection, used by the server's many threads in turn
};

}  // namespace online
