// StoreOpener: a games store from its address: "postgresql://..." (or
// "postgres://") for PostgreSQL, "sqlite:FILE" or a plain file path for SQLite.
#pragma once

#include <memory>
#include <string>

#include "online/GamesStore.h"

namespace online {

class StoreOpener {
 public:
  // Throws std::runtime_error with a message for the operator.
  static std::unique_ptr<GamesStore> open(const std::string& address, int connections);
};

}  // namespace online
