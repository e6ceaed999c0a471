// GamesSchema: seq orders accounts by age (an id is random); the partial
// unique index stops the same replay bytes from being counted twice even if
// two workers race past the check in finishJob.
#include "online/GamesSchema.h"

namespace online {

const char* const GamesSchema::kCreate[] = {
    "CREATE TABLE IF NOT EXISTS accounts (seq BIGINT NOT NULL, id TEXT PRIMARY KEY, name TEXT NOT NULL, "
    "token_hash TEXT NOT NULL, total BIGINT NOT NULL DEFAULT 0, created_ms BIGINT NOT NULL)",
    "CREATE UNIQUE INDEX IF NOT EXISTS accounts_seq ON accounts (seq)",
    "CREATE INDEX IF NOT EXISTS accounts_board ON accounts (total DESC, seq ASC)",
    "CREATE TABLE IF NOT EXISTS jobs (id TEXT PRIMARY KEY, account_id TEXT NOT NULL, idem_key TEXT NOT NULL, "
    "replay_hash TEXT NOT NULL, replay BYTEA_OR_BLOB NOT NULL, state TEXT NOT NULL, lease_until BIGINT NOT NULL DEFAULT 0, "
    "coins BIGINT NOT NULL DEFAULT 0, reason TEXT NOT NULL DEFAULT '', created_ms BIGINT NOT NULL, "
    "UNIQUE (account_id, idem_key))",
    "CREATE INDEX IF NOT EXISTS jobs_open ON jobs (state, lease_until)",
    "CREATE UNIQUE INDEX IF NOT EXISTS jobs_counted_replay ON jobs (replay_hash) WHERE state = 'counted'",
    "CREATE TABLE IF NOT EXISTS achievements (account_id TEXT NOT NULL, achievement TEXT NOT NULL, "
    "job_id TEXT NOT NULL, PRIMARY KEY (account_id, achievement))",
};
const int GamesSchema::kCreateCount = sizeof(kCreate) / sizeof(kCreate[0]);

}  // namespace online
