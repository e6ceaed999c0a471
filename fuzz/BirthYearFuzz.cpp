// BirthYearFuzz: feeds arbitrary text to the age gate's birth-year parser and
// every year it accepts to the age table, as the dialog does with this year.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/menu/BirthYear.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::optional<int> year = game::parseBirthYear(text);
  if (!year) return 0;
  for (std::int64_t today : {1970, 2024, 9999}) {
    game::AgeVerdict v = game::ageVerdict(today - *year);
    // An accepted age always carries one of the four ratings.
    if (v.accepted && std::string(v.rating).empty()) std::abort();
  }
  return 0;
}
