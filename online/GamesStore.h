// GamesStore: everything the service keeps (accounts, token hashes, jobs,
// totals, achievements) behind one interface; SQLite and PostgreSQL below.
//
// Durability: every call is one transaction, committed before it returns.
// Counting happens only in finishJob, in the same transaction that moves the
// job out of "running", so a job is counted at most once whoever finishes it.
// Times are milliseconds from the caller's clock (tests pass their own).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace online {

struct AccountRow {
  std::string id;
  std::string name;
  std::int64_t total = 0;
  std::string tokenHash;
};

struct JobRow {
  std::string id;
  std::string state;  // pending, running, counted, refused
  std::int64_t coins = 0;
  std::string reason;
};

struct BoardRow {
  std::int64_t rank = 0;
  std::string id;
  std::string name;
  std::int64_t total = 0;
};

struct ClaimedJob {
  std::string id;
  std::string accountId;
  std::string replay;
};

struct Verdict {
  bool counted = false;
  std::int64_t coins = 0;
  std::string reason;       // when refused
  std::string achievement;  // earned by this game; empty when none
};

struct NewJob {
  std::string accountId;
  std::string key;  // the client's idempotency key
  std::string jobId;
  std::string replay;
  std::string replayHash;
};

class GamesStore {
 public:
  virtual ~GamesStore() = default;
  // False when the id is taken already (the caller draws another).
  virtual bool createAccount(const AccountRow& account, std::int64_t nowMs) = 0;
  virtual std::optional<AccountRow> account(const std::string& id) = 0;
  virtual std::vector<std::string> achievements(const std::string& accountId) = 0;
  virtual void setName(const std::string& accountId, const std::string& name) = 0;
  // The new job, or the one the account's key already made (created false).
  virtual JobRow addJob(const NewJob& job, std::int64_t nowMs, bool& created) = 0;
  virtual std::optional<JobRow> job(const std::string& accountId, const std::string& jobId) = 0;
  // A pending job, or a running one whose lease ran out (its worker died).
  virtual std::optional<ClaimedJob> claimJob(std::int64_t nowMs, std::int64_t leaseMs) = 0;
  // False when the job was finished already (by a worker thought dead).
  virtual bool finishJob(const std::string& jobId, const Verdict& verdict, std::int64_t nowMs) = 0;
  virtual std::vector<BoardRow> top(int count) = 0;
  // The account's own row with its rank, and up to `reach` rows each side.
  virtual std::optional<BoardRow> rankOf(const std::string& accountId) = 0;
  virtual std::vector<BoardRow> around(const BoardRow& me, int reach) = 0;
};

}  // namespace online
