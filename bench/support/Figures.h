// Figures: the one line format every bench prints for tools/bench, a figure
// beside its target, and whether it is met.
#pragma once

#include <cstdio>
#include <string>

namespace bench {

// "figure: <what> = <value> <unit> (target <op> <limit>) ok|MISSED"
inline void figure(const std::string& what, double value, const char* unit, const char* op, double limit) {
  const bool ok = (op[0] == '<') ? (op[1] == '=' ? value <= limit : value < limit)
                                 : (op[1] == '=' ? value >= limit : value > limit);
  std::printf("figure: %s = %.3g %s (target %s %g) %s\n", what.c_str(), value, unit, op, limit, ok ? "ok" : "MISSED");
  std::fflush(stdout);
}

}  // namespace bench
