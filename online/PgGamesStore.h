// PgGamesStore: the many-machine backend, PostgreSQL through libpqxx with a
// small pool of connections; workers on any machine take jobs with
// FOR UPDATE SKIP LOCKED, so two never wait on or take the same one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "online/GamesStore.h"

namespace online {

class PgGamesStore : public GamesStore {
 public:
  // `url` as libpq reads it (postgresql://user@host:port/db). Throws
  // std::runtime_error when the server cannot be reached.
  PgGamesStore(const std::string& url, int connections);
  ~PgGamesStore() override;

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
  struct Pool;  // the connections, kept out of this header (libpqxx's types)
  std::unique_ptr<Pool> pool_;
};

}  // namespace online
