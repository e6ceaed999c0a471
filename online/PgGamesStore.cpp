// PgGamesStore: every statement goes through exec_params (bound, never
// spliced). The rank is two index range counts rather than one OR, which
// PostgreSQL would answer with a scan of the whole table.
#include "online/PgGamesStore.h"

#include <condition_variable>
#include <mutex>
#include <pqxx/pqxx>
#include <stdexcept>

#include "online/GamesSchema.h"

namespace online {

namespace {

// Reads columns by position, in the order of kBoardColumns. The rank is not stored, so each caller
// works it out.
BoardRow boardRow(const pqxx::row& r, std::int64_t rank) {
  return BoardRow{rank, r[0].as<std::string>(), r[1].as<std::string>(), r[2].as<std::int64_t>()};
}

// Expects id, state, coins, reason in that order; the SELECTs in addJob and job must keep to it.
JobRow jobRow(const pqxx::row& r) {
  return JobRow{r[0].as<std::string>(), r[1].as<std::string>(), r[2].as<std::int64_t>(), r[3].as<std::string>()};
}

constexpr const char* kBoardColumns = "SELECT id, name, total, seq FROM accounts ";

}  // namespace

// A fixed set of connection slots shared by the calling threads. Each call to with takes one slot
// and gives one back, possibly as null, so the number of slots never changes after construction.
// Work passed to with must not call with again: with a single slot it would wait for itself
// forever.
struct PgGamesStore::Pool {
  std::string url;
  std::vector<std::unique_ptr<pqxx::connection>> idle;  // null: made again when taken
  std::mutex mutex;
  std::condition_variable freed;

  // Runs `work` on a free connection; a broken one is made again.
  template <class F>
  auto with(F&& work) {
    std::unique_ptr<pqxx::connection> c;
    {
      std::unique_lock lock(mutex);
      // Waits without a time limit; the predicate is tested again after every wake-up, since
      // another thread may have taken the slot first.
      freed.wait(lock, [&] { return !idle.empty(); });
      c = std::move(idle.back());
      idle.pop_back();
    }
    // A destructor does the return so that the slot also comes back when work throws. It holds c
    // by reference and therefore sees a connection made after it.
    struct GiveBack {
      Pool& pool;
      std::unique_ptr<pqxx::connection>& c;
      ~GiveBack() {
        // A dead connection goes back as null and the next taker reconnects. The call that hit the
        // failure is not repeated; its exception reaches the caller.
        if (c && !c->is_open()) c.reset();
        std::lock_guard lock(pool.mutex);
        pool.idle.push_back(std::move(c));
        pool.freed.notify_one();
      }
    } giveBack{*this, c};
    // Must come after giveBack: if connecting throws, the null slot is still returned. It also
    // runs outside the mutex, so a slow reconnect does not hold up threads using other slots.
    if (!c) c = std::make_unique<pqxx::connection>(url);
    return work(*c);
  }
};

PgGamesStore::PgGamesStore(const std::string& url, int connections) : pool_(std::make_unique<Pool>()) {
  pool_->url = url;
  try {
    // At least one slot, even for 0 or a negative count, since with would otherwise wait forever.
    // Connecting here makes a bad url fail in the constructor.
    for (int i = 0; i < std::max(1, connections); ++i) pool_->idle.push_back(std::make_unique<pqxx::connection>(url));
    pqxx::work w(*pool_->idle.front());
    // Server and workers may start together: one of them creates the tables.
    w.exec("SELECT pg_advisory_xact_lock(48213307)");
    w.exec("CREATE SEQUENCE IF NOT EXISTS accounts_seq_gen");
    for (int i = 0; i < GamesSchema::kCreateCount; ++i) {
      std::string sql = GamesSchema::kCreate[i];
      // The shared SQL leaves the blob type open, because PostgreSQL calls it BYTEA; 13 is the
      // length of the placeholder.
      const std::size_t at = sql.find("BYTEA_OR_BLOB");
      if (at != std::string::npos) sql.replace(at, 13, "BYTEA");
      w.exec(sql);
    }
    // The commit also releases the advisory lock, so a process waiting on it finds the tables
    // complete.
    w.commit();
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("games store (PostgreSQL): ") + e.what());
  }
}

PgGamesStore::~PgGamesStore() = default;

bool PgGamesStore::createAccount(const AccountRow& a, std::int64_t nowMs) {
  return pool_->with([&](pqxx::connection& c) {
    pqxx::work w(c);
    // A taken id inserts nothing, so affected_rows is 0 and the caller gets false. The sequence
    // number is spent all the same; gaps in seq do no harm, as only its order is used.
    const pqxx::result r = w.exec_params(
        "INSERT INTO accounts (seq, id, name, token_hash, total, created_ms) "
        "VALUES (nextval('accounts_seq_gen'), $1, $2, $3, 0, $4) ON CONFLICT (id) DO NOTHING",
        a.id, a.name, a.tokenHash, nowMs);
    w.commit();
    return r.affected_rows() == 1;
  });
}

std::optional<AccountRow> PgGamesStore::account(const std::string& id) {
  return pool_->with([&](pqxx::connection& c) -> std::optional<AccountRow> {
    pqxx::read_transaction w(c);
    const pqxx::result r = w.exec_params("SELECT id, name, total, token_hash FROM accounts WHERE id = $1", id);
    if (r.empty()) return std::nullopt;
    return AccountRow{r[0][0].as<std::string>(), r[0][1].as<std::string>(), r[0][2].as<std::int64_t>(),
                      r[0][3].as<std::string>()};
  });
}

std::vector<std::string> PgGamesStore::achievements(const std::string& accountId) {
  return pool_->with([&](pqxx::connection& c) {
    pqxx::read_transaction w(c);
    std::vector<std::string> out;
    for (const pqxx::row& row :
         w.exec_params("SELECT achievement FROM achievements WHERE account_id = $1 ORDER BY achievement", accountId))
      out.push_back(row[0].as<std::string>());
    return out;
  });
}

void PgGamesStore::setName(const std::string& accountId, const std::string& name) {
  pool_->with([&](pqxx::connection& c) {
    pqxx::work w(c);
    w.exec_params("UPDATE accounts SET name = $1 WHERE id = $2", name, accountId);
    w.commit();
    return 0;
  });
}

JobRow PgGamesStore::addJob(const NewJob& j, std::int64_t nowMs, bool& created) {
  return pool_->with([&](pqxx::connection& c) {
    pqxx::work w(c);
    // Only a repeated key for the same account is absorbed here; a clash on the job id itself
    // would still throw. If a second request with the same key is in flight, the insert waits for
    // it, and the SELECT below then finds the row it committed.
    const pqxx::result made = w.exec_params(
        "INSERT INTO jobs (id, account_id, idem_key, replay_hash, replay, state, created_ms) "
        "VALUES ($1, $2, $3, $4, $5, 'pending', $6) ON CONFLICT (account_id, idem_key) DO NOTHING",
        j.jobId, j.accountId, j.key, j.replayHash, pqxx::binarystring(j.replay.data(), j.replay.size()), nowMs);
    created = made.affected_rows() == 1;
    if (created) {
      w.commit();
      return JobRow{j.jobId, "pending", 0, ""};
    }
    const pqxx::result seen = w.exec_params(
        "SELECT id, state, coins, reason FROM jobs WHERE account_id = $1 AND idem_key = $2", j.accountId, j.key);
    w.commit();
    return jobRow(seen.at(0));
  });
}

std::optional<JobRow> PgGamesStore::job(const std::string& accountId, const std::string& jobId) {
  return pool_->with([&](pqxx::connection& c) -> std::optional<JobRow> {
    pqxx::read_transaction w(c);
    const pqxx::result r =
        w.exec_params("SELECT id, state, coins, reason FROM jobs WHERE id = $1 AND account_id = $2", jobId, accountId);
    if (r.empty()) return std::nullopt;
    return jobRow(r[0]);
  });
}

std::optional<ClaimedJob> PgGamesStore::claimJob(std::int64_t nowMs, std::int64_t leaseMs) {
  return pool_->with([&](pqxx::connection& c) -> std::optional<ClaimedJob> {
    pqxx::work w(c);
    // SKIP LOCKED lets workers that claim at the same moment take different jobs instead of
    // queueing for the oldest one. With nowMs 1000 and leaseMs 500 the lease is 1500, and the job
    // can be claimed again once the clock is past 1500.
    const pqxx::result r = w.exec_params(
        "UPDATE jobs SET state = 'running', lease_until = $2 WHERE id = ("
        "SELECT id FROM jobs WHERE state = 'pending' OR (state = 'running' AND lease_until < $1) "
        "ORDER BY created_ms, id LIMIT 1 FOR UPDATE SKIP LOCKED) RETURNING id, account_id, replay",
        nowMs, nowMs + leaseMs);
    w.commit();
    if (r.empty()) return std::nullopt;
    const pqxx::binarystring replay(r[0][2]);
    return ClaimedJob{r[0][0].as<std::string>(), r[0][1].as<std::string>(), replay.str()};
  });
}

bool PgGamesStore::finishJob(const std::string& jobId, const Verdict& v, std::int64_t /*nowMs*/) {
  // A second try after a clash on the counted-replay index: by then the
  // other job's count is visible and this one is refused.
  for (int attempt = 0;; ++attempt) {
    try {
      return pool_->with([&](pqxx::connection& c) {
        pqxx::work w(c);
        // The row lock makes a second finisher of this job wait; once the first commits, the state
        // is no longer running and the second finds no row.
        const pqxx::result open = w.exec_params(
            "SELECT account_id, replay_hash FROM jobs WHERE id = $1 AND state = 'running' FOR UPDATE", jobId);
        // Leaves without a commit, which rolls back; an unknown job or one back in pending also
        // ends here.
        if (open.empty()) return false;
        const std::string accountId = open[0][0].as<std::string>();
        // Works on a copy, so that a second attempt starts again from the caller's verdict.
        Verdict verdict = v;
        if (verdict.counted &&
            !w.exec_params("SELECT 1 FROM jobs WHERE replay_hash = $1 AND state = 'counted'", open[0][1].as<std::string>())
                 .empty())
          verdict = Verdict{false, 0, "replay already counted", ""};
        // The index clash is raised by this update. Say jobs A and B hold the same bytes and both
        // pass the check above: A commits, B throws here and is rolled back, and B's second
        // attempt finds A counted and is refused with 0 coins.
        w.exec_params("UPDATE jobs SET state = $1, coins = $2, reason = $3 WHERE id = $4",
                      std::string(verdict.counted ? "counted" : "refused"), verdict.counted ? verdict.coins : 0,
                      verdict.counted ? std::string() : verdict.reason, jobId);
        if (verdict.counted) {
          // The addition is done in SQL, so two jobs of one account finishing together both count:
          // 100 plus 5 and 7 gives 112.
          w.exec_params("UPDATE accounts SET total = total + $1 WHERE id = $2", verdict.coins, accountId);
          // An achievement already held is left alone and keeps the job that first earned it.
          if (!verdict.achievement.empty())
            w.exec_params(
                "INSERT INTO achievements (account_id, achievement, job_id) VALUES ($1, $2, $3) ON CONFLICT DO NOTHING",
                accountId, verdict.achievement, jobId);
        }
        w.commit();
        return true;
      });
    } catch (const pqxx::unique_violation&) {
      if (attempt > 0) throw;
    }
  }
}

// The query starts at the head of the board, so a row's position is its rank: the first gets 0 +
// 1.
std::vector<BoardRow> PgGamesStore::top(int count) {
  return pool_->with([&](pqxx::connection& c) {
    pqxx::read_transaction w(c);
    std::vector<BoardRow> out;
    for (const pqxx::row& row :
         w.exec_params(std::string(kBoardColumns) + "ORDER BY total DESC, seq ASC LIMIT $1", count))
      out.push_back(boardRow(row, std::int64_t(out.size()) + 1));
    return out;
  });
}

std::optional<BoardRow> PgGamesStore::rankOf(const std::string& accountId) {
  return pool_->with([&](pqxx::connection& c) -> std::optional<BoardRow> {
    pqxx::read_transaction w(c);
    const pqxx::result me = w.exec_params(std::string(kBoardColumns) + "WHERE id = $1", accountId);
    if (me.empty()) return std::nullopt;
    BoardRow row = boardRow(me[0], 0);
    const std::int64_t seq = me[0][3].as<std::int64_t>();
    // Counts the accounts ahead: three with a higher total and one older account with the same
    // total make rank 5. seq is unique, so no two accounts share a rank.
    const pqxx::result n = w.exec_params(
        "SELECT (SELECT COUNT(*) FROM accounts WHERE total > $1) + "
        "(SELECT COUNT(*) FROM accounts WHERE total = $1 AND seq < $2)",
        row.total, seq);
    row.rank = n[0][0].as<std::int64_t>() + 1;
    return row;
  });
}

std::vector<BoardRow> PgGamesStore::around(const BoardRow& me, int reach) {
  return pool_->with([&](pqxx::connection& c) {
    pqxx::read_transaction w(c);
    // BoardRow does not carry seq, so it is fetched again to place the account among equal totals.
    const pqxx::result seqOf = w.exec_params("SELECT seq FROM accounts WHERE id = $1", me.id);
    if (seqOf.empty()) return std::vector<BoardRow>{};
    const std::int64_t seq = seqOf[0][0].as<std::int64_t>();
    // Sorted in reverse board order, so that LIMIT keeps the nearest rows above and not the top of
    // the board.
    const pqxx::result up = w.exec_params(
        std::string(kBoardColumns) +
            "WHERE total > $1 OR (total = $1 AND seq < $2) ORDER BY total ASC, seq DESC LIMIT $3",
        me.total, seq, reach);
    std::vector<BoardRow> out;
    // Walks backwards to restore board order. For rank 7 and two rows, i = 1 gives 7 - 1 - 1 = 5,
    // then i = 0 gives 6.
    for (int i = int(up.size()) - 1; i >= 0; --i) out.push_back(boardRow(up[i], me.rank - i - 1));
    const pqxx::result down = w.exec_params(
        std::string(kBoardColumns) +
            "WHERE total < $1 OR (total = $1 AND seq > $2) ORDER BY total DESC, seq ASC LIMIT $3",
        me.total, seq, reach);
    // Ranks are stepped from me.rank, not counted, so me should be a fresh row from rankOf; below
    // rank 7 come 8 and 9.
    for (std::size_t i = 0; i < down.size(); ++i) out.push_back(boardRow(down[i], me.rank + std::int64_t(i) + 1));
    return out;
  });
}

}  // namespace online
