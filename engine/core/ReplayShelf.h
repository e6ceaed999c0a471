// ReplayShelf: where the app puts the record of each finished game (the
// bytes of its replay), so that game-side code can send it on.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class ReplayShelf {
 public:
  using Listener = std::function<void(const std::string& bytes)>;

  // The app: a game just ended (won, or lost and given up); `bytes` replay it
  // from its scene's start to that frame.
  void finished(std::string bytes);
  // The last finished game's replay; empty before the first.
  const std::string& lastFinished() const { return last_; }
  // Called on the main thread at each finished game, with its replay.
  void addListener(Listener listener) { listeners_.push_back(std::move(listener)); }

 private:
  std::string last_;
  std::vector<Listener> listeners_;
};

}  // namespace engine
