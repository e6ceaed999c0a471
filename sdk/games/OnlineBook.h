// OnlineBook: what the games file keeps for an online server: the account
// (id, token, name), the last board and achievements it sent, and the
// replays waiting to be counted. Holds a copy in memory; writes through to
// the file's connection when there is one (ScoreBook owns it).
// Not thread-safe: the service serialises its calls.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace games {

class OnlineBook {
 public:
  struct Upload {
    std::string key;   // the idempotency key, chosen once
    std::string body;  // the replay's bytes
    std::string job;   // the server's job; empty until the server took it
  };

  // `db` may be null (memory only). `wrote` hears every write's SQLite code.
  OnlineBook(sqlite3* db, std::function<void(int)> wrote);

  // Empty when absent.
  std::string value(const std::string& server, const std::string& key) const;
  void setValue(const std::string& server, const std::string& key, const std::string& value);
  void erase(const std::string& server, const std::string& key);

  // Oldest first.
  const std::vector<Upload>& uploads() const { return uploads_; }
  void queue(const std::string& key, const std::string& body);
  void taken(const std::string& key, const std::string& job);
  // Counted or refused: the replay is no longer kept.
  void finished(const std::string& key);

 private:
  void load();
  // Binds the texts (and a blob at `blobAt`, 1-based; 0: none) and steps once.
  void run(const char* sql, const std::vector<const std::string*>& texts, int blobAt = 0);

  sqlite3* db_;
  std::function<void(int)> wrote_;
  std::map<std::pair<std::string, std::string>, std::string> values_;
  std::vector<Upload> uploads_;
};

}  // namespace games
