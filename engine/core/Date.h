// Date: a local calendar date (year, month, day) and its YYYY-MM-DD form,
// for the clock the game reads its year from.
#pragma once

#include <string>

namespace engine {

struct Date {
  int year = 1970;
  int month = 1;
  int day = 1;

  // Today on the local clock.
  static Date localToday();
  // Exactly YYYY-MM-DD with a real month and day; false otherwise.
  static bool parse(const std::string& text, Date& out);
  bool operator==(const Date&) const = default;
};

}  // namespace engine
