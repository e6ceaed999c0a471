// StoreOpener: the address is the operator's, never a client's.
#include "online/StoreOpener.h"

#include "online/PgGamesStore.h"
#include "online/SqliteGamesStore.h"

namespace online {

// Picks the store by how the address starts: a PostgreSQL URL goes whole to PgGamesStore with the
// connection count; anything else is a SQLite file path, and there the count is not used.
std::unique_ptr<GamesStore> StoreOpener::open(const std::string& address, int connections) {
  if (address.rfind("postgresql://", 0) == 0 || address.rfind("postgres://", 0) == 0)
    return std::make_unique<PgGamesStore>(address, connections);
  const std::string path = address.rfind("sqlite:", 0) == 0 ? address.substr(7) : address;
  if (path.empty()) throw std::runtime_error("games store: no database file given");
  return std::make_unique<SqliteGamesStore>(path);
}

}  // namespace online
