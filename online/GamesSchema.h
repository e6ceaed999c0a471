// GamesSchema: the tables both backends create, in the SQL they share, and
// the statements they share word for word.
#pragma once

namespace online {

class GamesSchema {
 public:
  // Board order: total descending, then the older account first, so every
  // account has one rank and ties do not shuffle between two queries.
  static const char* const kCreate[];
  static const int kCreateCount;
};

}  // namespace online
