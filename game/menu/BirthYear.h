// BirthYear: the age gate's rules: the birth-year text as a 32-bit number,
// and the age table (content rating, under the age of consent).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace game {

// An optional sign and decimal digits, white space allowed around; anything
// else, or a value outside 32 bits, is no year.
std::optional<int> parseBirthYear(const std::string& text);

struct AgeVerdict {
  bool accepted = false;
  const char* rating = "";  // "G", "PG", "T" or "MA" when accepted
  bool underAge = false;    // 6 to 15: no consent question
};

// Ages are 64-bit: a year near the 32-bit limits must not wrap into the table.
AgeVerdict ageVerdict(std::int64_t age);

}  // namespace game
