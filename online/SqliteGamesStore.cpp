// SqliteGamesStore: every statement is prepared with bound parameters; the
// claim and the finish are BEGIN IMMEDIATE transactions, so two worker
// processes never take the same job and a finish counts once.
#include "online/SqliteGamesStore.h"

#include <sqlite3.h>

#include <stdexcept>

#include "online/GamesSchema.h"

namespace online {

namespace {

// A prepared statement, finalised when it leaves scope.
class Stmt {
 public:
  // On failure SQLite leaves s_ null, so nothing is left to finalise even though a throwing
  // constructor skips the destructor.
  Stmt(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &s_, nullptr) != SQLITE_OK)
      throw std::runtime_error(std::string("games store: ") + sqlite3_errmsg(db));
  }
  ~Stmt() { sqlite3_finalize(s_); }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  // Indexes start at 1. SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary string may be
  // gone by the time the statement is stepped.
  Stmt& bind(int i, const std::string& v) {
    sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Stmt& blob(int i, const std::string& v) {
    sqlite3_bind_blob(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Stmt& bind(int i, std::int64_t v) {
    sqlite3_bind_int64(s_, i, v);
    return *this;
  }
  // True while a row is there; throws on an error.
  bool step() {
    const int rc = sqlite3_step(s_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw std::runtime_error(std::string("games store: ") + sqlite3_errmsg(db_));
  }
  // The extended code tells a key clash from other constraint failures, which still throw. It
  // belongs to the connection, so it must be read before another call on db_ replaces it.
  bool stepUnique() {  // false on a UNIQUE clash instead of throwing
    const int rc = sqlite3_step(s_);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    if (sqlite3_extended_errcode(db_) == SQLITE_CONSTRAINT_PRIMARYKEY ||
        sqlite3_extended_errcode(db_) == SQLITE_CONSTRAINT_UNIQUE)
      return false;
    throw std::runtime_error(std::string("games store: ") + sqlite3_errmsg(db_));
  }
  // Columns count from 0, unlike bind indexes. The length is taken from SQLite, so replay bytes
  // containing zeros survive; NULL and empty values both come back as an empty string.
  std::string text(int c) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_blob(s_, c));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s_, c))) : std::string();
  }
  std::int64_t integer(int c) { return sqlite3_column_int64(s_, c); }

 private:
  sqlite3* db_;
  sqlite3_stmt* s_ = nullptr;
};

// Rolls back unless committed, so a throw inside leaves nothing half-done.
class Txn {
 public:
  // IMMEDIATE takes the write lock at the start, so what a method reads inside the transaction
  // cannot be changed by another process before it writes. Declare the Txn before its statements:
  // they are then finalised first, ahead of any rollback.
  Txn(sqlite3* db) : db_(db) { run("BEGIN IMMEDIATE"); }
  ~Txn() {
    if (!done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  void commit() {
    // done_ is set only after COMMIT succeeds; if it throws, the destructor still rolls back.
    run("COMMIT");
    done_ = true;
  }

 private:
  void run(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
      std::string msg = err ? err : "unknown error";
      sqlite3_free(err);
      throw std::runtime_error("games store: " + msg);
    }
  }
  sqlite3* db_;
  bool done_ = false;
};

// boardRow reads columns 0 to 2 by position and rankOf reads seq as column 3, so the order here
// must stay. seq settles ties on total: the lower one ranks higher.
constexpr const char* kBoardColumns = "SELECT id, name, total, seq FROM accounts ";

BoardRow boardRow(Stmt& s, std::int64_t rank) { return BoardRow{rank, s.text(0), s.text(1), s.integer(2)}; }

}  // namespace

SqliteGamesStore::SqliteGamesStore(const std::string& path) : path_(path) {
  // NOMUTEX turns off SQLite's own locking of the connection, which is why the public methods take
  // mutex_ before touching db_.
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    // A failed open can still hand back a handle, which holds the message and has to be closed;
    // closing a null one does nothing.
    const std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw std::runtime_error("games store " + path + ": " + msg);
  }
  // Worker processes and the server share the file: wait for a lock, boundedly.
  sqlite3_busy_timeout(db_, 10000);
  // The destructor does not run when a constructor throws, so the handle is closed here before the
  // error is passed on with the path added.
  try {
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=NORMAL");
    for (int i = 0; i < GamesSchema::kCreateCount; ++i) {
      // The shared schema text carries a placeholder for the binary column type. Only the first
      // one in each statement is replaced; 13 is its length.
      std::string sql = GamesSchema::kCreate[i];
      const std::size_t at = sql.find("BYTEA_OR_BLOB");
      if (at != std::string::npos) sql.replace(at, 13, "BLOB");
      exec(sql.c_str());
    }
  } catch (const std::runtime_error& e) {
    sqlite3_close(db_);
    throw std::runtime_error("games store " + path + ": " + e.what());
  }
}

SqliteGamesStore::~SqliteGamesStore() { sqlite3_close(db_); }

void SqliteGamesStore::exec(const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::string msg = err ? err : "unknown error";
    sqlite3_free(err);
    throw std::runtime_error(msg);
  }
}

// seq is one more than the highest so far, starting at 1, and the transaction keeps two processes
// from computing the same value. A clash on a unique column returns false and the unfinished
// transaction rolls back.
bool SqliteGamesStore::createAccount(const AccountRow& a, std::int64_t nowMs) {
  std::lock_guard lock(mutex_);
  Txn txn(db_);
  Stmt s(db_,
         "INSERT INTO accounts (seq, id, name, token_hash, total, created_ms) "
         "VALUES ((SELECT COALESCE(MAX(seq), 0) + 1 FROM accounts), ?, ?, ?, 0, ?)");
  s.bind(1, a.id).bind(2, a.name).bind(3, a.tokenHash).bind(4, nowMs);
  if (!s.stepUnique()) return false;
  txn.commit();
  return true;
}

std::optional<AccountRow> SqliteGamesStore::account(const std::string& id) {
  std::lock_guard lock(mutex_);
  Stmt s(db_, "SELECT id, name, total, token_hash FROM accounts WHERE id = ?");
  s.bind(1, id);
  if (!s.step()) return std::nullopt;
  return AccountRow{s.text(0), s.text(1), s.integer(2), s.text(3)};
}

std::vector<std::string> SqliteGamesStore::achievements(const std::string& accountId) {
  std::lock_guard lock(mutex_);
  Stmt s(db_, "SELECT achievement FROM achievements WHERE account_id = ? ORDER BY achievement");
  s.bind(1, accountId);
  std::vector<std::string> out;
  while (s.step()) out.push_back(s.text(0));
  return out;
}

void SqliteGamesStore::setName(const std::string& accountId, const std::string& name) {
  std::lock_guard lock(mutex_);
  Stmt s(db_, "UPDATE accounts SET name = ? WHERE id = ?");
  s.bind(1, name).bind(2, accountId);
  s.step();
}

// The account and key together identify a submission. A repeat gets the first job back in its
// current state, with `created` false, and the new job id and replay are ignored; the lookup and
// insert share a transaction so that two simultaneous repeats cannot both insert.
JobRow SqliteGamesStore::addJob(const NewJob& j, std::int64_t nowMs, bool& created) {
  std::lock_guard lock(mutex_);
  Txn txn(db_);
  Stmt seen(db_, "SELECT id, state, coins, reason FROM jobs WHERE account_id = ? AND idem_key = ?");
  seen.bind(1, j.accountId).bind(2, j.key);
  if (seen.step()) {
    created = false;
    return JobRow{seen.text(0), seen.text(1), seen.integer(2), seen.text(3)};
  }
  Stmt s(db_,
         "INSERT INTO jobs (id, account_id, idem_key, replay_hash, replay, state, created_ms) "
         "VALUES (?, ?, ?, ?, ?, 'pending', ?)");
  s.bind(1, j.jobId).bind(2, j.accountId).bind(3, j.key).bind(4, j.replayHash).blob(5, j.replay).bind(6, nowMs);
  s.step();
  txn.commit();
  created = true;
  return JobRow{j.jobId, "pending", 0, ""};
}

// The account is part of the match, so a job belonging to someone else looks the same as one that
// does not exist.
std::optional<JobRow> SqliteGamesStore::job(const std::string& accountId, const std::string& jobId) {
  std::lock_guard lock(mutex_);
  Stmt s(db_, "SELECT id, state, coins, reason FROM jobs WHERE id = ? AND account_id = ?");
  s.bind(1, jobId).bind(2, accountId);
  if (!s.step()) return std::nullopt;
  return JobRow{s.text(0), s.text(1), s.integer(2), s.text(3)};
}

// Takes the oldest job that is pending or whose lease has run out, with id settling equal times.
// Claimed at 1000 with a lease of 120000, a job is held until 121000 and can be taken again from
// 121001, which is how work from a dead worker gets picked up.
std::optional<ClaimedJob> SqliteGamesStore::claimJob(std::int64_t nowMs, std::int64_t leaseMs) {
  std::lock_guard lock(mutex_);
  Txn txn(db_);
  Stmt pick(db_,
            "SELECT id, account_id, replay FROM jobs WHERE state = 'pending' OR (state = 'running' AND lease_until < ?) "
            "ORDER BY created_ms, id LIMIT 1");
  pick.bind(1, nowMs);
  if (!pick.step()) return std::nullopt;
  ClaimedJob job{pick.text(0), pick.text(1), pick.text(2)};
  Stmt take(db_, "UPDATE jobs SET state = 'running', lease_until = ? WHERE id = ?");
  take.bind(1, nowMs + leaseMs).bind(2, job.id);
  take.step();
  txn.commit();
  return job;
}

// Only a running job can be finished, and finishing moves it to counted or refused, so a second
// verdict for the same job finds no row and returns false. The job's state, the account's total
// and the achievement are committed together, so coins are never added without the job being
// marked.
bool SqliteGamesStore::finishJob(const std::string& jobId, const Verdict& v, std::int64_t /*nowMs*/) {
  std::lock_guard lock(mutex_);
  Txn txn(db_);
  Stmt open(db_, "SELECT account_id, replay_hash FROM jobs WHERE id = ? AND state = 'running'");
  open.bind(1, jobId);
  if (!open.step()) return false;
  const std::string accountId = open.text(0);
  const std::string replayHash = open.text(1);
  Verdict verdict = v;
  // The search covers jobs of every account, so the same replay sent again under another key or by
  // another player is refused with 0 coins. It must run before this job is marked counted, or the
  // job would find itself.
  if (verdict.counted) {
    Stmt twice(db_, "SELECT 1 FROM jobs WHERE replay_hash = ? AND state = 'counted'");
    twice.bind(1, replayHash);
    if (twice.step()) verdict = Verdict{false, 0, "replay already counted", ""};
  }
  Stmt done(db_, "UPDATE jobs SET state = ?, coins = ?, reason = ? WHERE id = ?");
  done.bind(1, std::string(verdict.counted ? "counted" : "refused"))
      .bind(2, verdict.counted ? verdict.coins : 0)
      .bind(3, verdict.counted ? std::string() : verdict.reason)
      .bind(4, jobId);
  done.step();
  if (verdict.counted) {
    Stmt add(db_, "UPDATE accounts SET total = total + ? WHERE id = ?");
    add.bind(1, verdict.coins).bind(2, accountId);
    add.step();
    if (!verdict.achievement.empty()) {
      // OR IGNORE lets a row that breaks a uniqueness rule be skipped instead of undoing the whole
      // finish.
      Stmt ach(db_, "INSERT OR IGNORE INTO achievements (account_id, achievement, job_id) VALUES (?, ?, ?)");
      ach.bind(1, accountId).bind(2, verdict.achievement).bind(3, jobId);
      ach.step();
    }
  }
  txn.commit();
  return true;
}

std::vector<BoardRow> SqliteGamesStore::top(int count) {
  std::lock_guard lock(mutex_);
  Stmt s(db_, (std::string(kBoardColumns) + "ORDER BY total DESC, seq ASC LIMIT ?").c_str());
  s.bind(1, std::int64_t(count));
  std::vector<BoardRow> out;
  while (s.step()) out.push_back(boardRow(s, std::int64_t(out.size()) + 1));
  return out;
}

// Rank is one plus the number of accounts ahead: those with a higher total, and those with an
// equal total and a lower seq. With totals 500, 300 and 300, the later of the two tied accounts
// has 1 + 1 ahead and ranks 3. This must match the ordering in top, or the two would disagree.
std::optional<BoardRow> SqliteGamesStore::rankOf(const std::string& accountId) {
  std::lock_guard lock(mutex_);
  Stmt me(db_, (std::string(kBoardColumns) + "WHERE id = ?").c_str());
  me.bind(1, accountId);
  if (!me.step()) return std::nullopt;
  BoardRow row = boardRow(me, 0);
  const std::int64_t seq = me.integer(3);
  Stmt above(db_,
             "SELECT (SELECT COUNT(*) FROM accounts WHERE total > ?1) + "
             "(SELECT COUNT(*) FROM accounts WHERE total = ?1 AND seq < ?2)");
  above.bind(1, row.total).bind(2, seq);
  // A SELECT of two counts yields exactly one row, so the result of step needs no check.
  above.step();
  row.rank = above.integer(0) + 1;
  return row;
}

// Returns up to `reach` rows on each side of `me`, without `me` itself. The total and rank are
// taken from the caller's row and only seq is looked up, so ranks are counted outward from
// me.rank; an unknown id gives an empty list.
std::vector<BoardRow> SqliteGamesStore::around(const BoardRow& me, int reach) {
  std::lock_guard lock(mutex_);
  Stmt seqOf(db_, "SELECT seq FROM accounts WHERE id = ?");
  seqOf.bind(1, me.id);
  if (!seqOf.step()) return {};
  const std::int64_t seq = seqOf.integer(0);
  // Ascending order makes the limit keep the closest accounts above, not the leaders. For rank 10
  // and reach 2 the rows arrive as 9 then 8, and inserting each at the front leaves 8, 9.
  Stmt up(db_, (std::string(kBoardColumns) +
                "WHERE total > ? OR (total = ? AND seq < ?) ORDER BY total ASC, seq DESC LIMIT ?")
                   .c_str());
  up.bind(1, me.total).bind(2, me.total).bind(3, seq).bind(4, std::int64_t(reach));
  std::vector<BoardRow> above;
  // Nearest first from the query; listed best first.
  while (up.step()) above.insert(above.begin(), boardRow(up, me.rank - std::int64_t(above.size()) - 1));
  // The mirror image of the query above: these rows already come best first, so they are appended
  // with ranks 11, 12 and so on.
  Stmt down(db_, (std::string(kBoardColumns) +
                  "WHERE total < ? OR (total = ? AND seq > ?) ORDER BY total DESC, seq ASC LIMIT ?")
                     .c_str());
  down.bind(1, me.total).bind(2, me.total).bind(3, seq).bind(4, std::int64_t(reach));
  std::vector<BoardRow> out = above;
  std::int64_t rank = me.rank;
  while (down.step()) out.push_back(boardRow(down, ++rank));
  return out;
}

}  // namespace online
