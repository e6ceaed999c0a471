// RecordedGame: one game the built-in player wins on Biohazard, played and
// recorded by the given game binary and exported as replay bytes (empty
// when the game could not make one). A replay carries its build, so a
// test or bench re-runs one recorded by the very binary it verifies with.
#pragma once

#include <string>

namespace onlinetest {

std::string recordWonGame(const std::string& game);

}  // namespace onlinetest
