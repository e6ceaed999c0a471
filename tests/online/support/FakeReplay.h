// FakeReplay: replays for tests/online/fake-game, the stand-in re-run: what
// the re-run earns, what the upload claims, how the game ended.
#pragma once

#include <string>

namespace onlinetest {

struct FakeReplay {
  std::string map = "Biohazard";
  int coins = 40;   // what the re-run earns
  int claim = 40;   // what the replay says it earned
  bool won = false;
  std::string unlocked = "Road";
  double sleepSeconds = 0;
  std::string nonce = "1";  // makes two otherwise equal games two replays

  std::string bytes() const;
};

std::string fakeGamePath();

}  // namespace onlinetest
