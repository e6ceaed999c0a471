// BirthYear: a hand-written parse, since the usual number readers accept
// more (leading '+' rules, hex, trailing junk) or less than the gate does.
#include "game/menu/BirthYear.h"

#include <cctype>
#include <limits>

namespace game {

namespace {

// The cast matters: isspace and isdigit are undefined for a negative char other than EOF.
bool blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::optional<int> parseBirthYear(const std::string& text) {
  std::size_t i = 0, end = text.size();
  while (i < end && blank(text[i])) ++i;
  while (end > i && blank(text[end - 1])) --end;
  bool negative = false;
  // One sign at most is consumed, so "+-5" fails at the digit test.
  if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == end) return std::nullopt;
  std::int64_t value = 0;
  for (; i < end; ++i) {
    if (!digit(text[i])) return std::nullopt;
    value = value * 10 + (text[i] - '0');
    // Tested after each digit, so the 64-bit value cannot overflow. The extra 1 lets 2147483648
    // through for a minus sign; without one, the range check below refuses it.
    if (value > std::int64_t{std::numeric_limits<int>::max()} + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(value);
}

// Ages 12 to 15 and 16 to 17 share "T" and differ in the under-age flag alone.
AgeVerdict ageVerdict(std::int64_t age) {
  if (age < 6 || age > 99) return {};
  if (age == 6) return {true, "G", true};
  if (age <= 11) return {true, "PG", true};
  if (age <= 15) return {true, "T", true};
  if (age <= 17) return {true, "T", false};
  return {true, "MA", false};
}

}  // namespace game
