// StoreBackend: a schema per test, so tests run in parallel on one
// PostgreSQL server and leave nothing behind.
#include "StoreBackend.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <pqxx/pqxx>

#include "online/Secrets.h"
#include "online/StoreOpener.h"

namespace onlinetest {

bool StoreBackend::required() {
  const char* ci = std::getenv("CI");
  return ci && std::string(ci) == "true";
}

// Any kind but "sqlite" is taken as PostgreSQL. The random tag keeps parallel tests apart; on
// failure address_ stays empty and missing_ says why, which is what ONLINE_NEED reads.
StoreBackend::StoreBackend(const std::string& kind) : kind_(kind) {
  const std::string tag = online::Secrets::randomHex(6);
  if (kind == "sqlite") {
    file_ = (std::filesystem::temp_directory_path() / ("zorvika-games-test-" + tag + ".db")).string();
    address_ = "sqlite:" + file_;
    return;
  }
  const char* url = std::getenv("ZORVIKA_TEST_PG_URL");
  if (!url || !*url) {
    missing_ = "PostgreSQL cases skipped: ZORVIKA_TEST_PG_URL is not set (tools/pg-cluster starts one)";
    return;
  }
  schema_ = "t_" + tag;
  try {
    pqxx::connection c(url);
    pqxx::work w(c);
    w.exec("CREATE SCHEMA " + schema_);
    w.commit();
  } catch (const std::exception& e) {
    missing_ = std::string("PostgreSQL at ZORVIKA_TEST_PG_URL unreachable: ") + e.what();
    // With the name cleared, the destructor does not try to drop a schema whose creation failed.
    schema_.clear();
    return;
  }
  const std::string base = url;
  // A URL that already has a query takes "&", otherwise "?". %3D is an encoded "=", so a
  // connection opened from address_ has its search_path set to this test's schema.
  address_ = base + (base.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema_;
}

StoreBackend::~StoreBackend() {
  if (!file_.empty())
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file_ + suffix);
  if (!schema_.empty()) {
    // An exception leaving a destructor would end the whole test process, so a failed drop is
    // swallowed.
    try {
      pqxx::connection c(std::getenv("ZORVIKA_TEST_PG_URL"));
      pqxx::work w(c);
      w.exec("DROP SCHEMA " + schema_ + " CASCADE");
      w.commit();
    } catch (...) {
    }
  }
}

std::unique_ptr<online::GamesStore> StoreBackend::open() const { return online::StoreOpener::open(address_, 4); }

}  // namespace onlinetest
