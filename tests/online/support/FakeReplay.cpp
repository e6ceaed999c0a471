// FakeReplay: the "sum" line is the SHA-256 of the lines above it, as
// fake-game checks it, so a changed byte is a damaged replay.
#include "FakeReplay.h"

#include <sstream>

#include "online/Sha256.h"

namespace onlinetest {

std::string FakeReplay::bytes() const {
  std::ostringstream body;
  body << "fake-replay " << nonce << "\nmap " << map << "\ncoins " << coins << "\nclaim " << claim << "\noutcome "
       << (won ? "won" : "lost") << "\nunlocked " << unlocked << "\n";
  if (sleepSeconds > 0) body << "sleep " << sleepSeconds << "\n";
  const std::string text = body.str();
  return text + "sum " + online::Sha256::hex(text) + "\n";
}

std::string fakeGamePath() { return std::string(ZORVIKA_SOURCE_DIR) + "/tests/online/fake-game"; }

}  // namespace onlinetest
