// StoreBackend: a fresh, empty games store of each kind for one test:
// SQLite in a temporary file, PostgreSQL in a schema of its own on the
// server ZORVIKA_TEST_PG_URL names (skipped without one, failed under CI=true).
#pragma once

#include <memory>
#include <string>

#include "online/GamesStore.h"

namespace onlinetest {

class StoreBackend {
 public:
  // "sqlite" or "postgresql"; address() is empty when the backend is missing.
  explicit StoreBackend(const std::string& kind);
  ~StoreBackend();
  const std::string& address() const { return address_; }
  std::unique_ptr<online::GamesStore> open() const;
  // Why the backend is missing (for the skip message).
  const std::string& missing() const { return missing_; }
  static bool required();  // CI=true: a missing backend is a failure

 private:
  std::string kind_;
  std::string address_;
  std::string missing_;
  std::string file_;
  std::string schema_;
};

}  // namespace onlinetest

// In a test body: skips, or fails under CI, when the backend is missing.
#define ONLINE_NEED(backend)                                                              \
  do {                                                                                    \
    if ((backend).address().empty()) {                                                    \
      if (onlinetest::StoreBackend::required()) FAIL() << (backend).missing();            \
      GTEST_SKIP() << (backend).missing();                                                \
    }                                                                                     \
  } while (0)
