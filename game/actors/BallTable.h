// BallTable: the five ball templates (a live ball's tag, its template's tag,
// the child that plays its hit effect), the layer taps hit and tag to number.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace game {

struct BallRow {
  const char* tag;          // a live copy's tag
  const char* templateTag;  // the template the copies are made from
  const char* particle;     // the child object whose effect plays on a hit
};

namespace ball_rows {

inline constexpr std::array<BallRow, 5> kRows{{
    {"Enemy1", "Enemy1Orig", "Enemy1Particle"},
    {"Enemy2", "Enemy2Orig", "Enemy2Particle"},
    {"Enemy3", "Enemy3Orig", "Enemy3Particle"},
    {"Enemy4", "Enemy4Orig", "Enemy4Particle"},
    {"Enemy5", "Enemy5Orig", "Enemy5Particle"},
}};

}  // namespace ball_rows

class BallTable {
 public:
  static constexpr int kBalls = static_cast<int>(ball_rows::kRows.size());
  // The layer of live balls, the one a tap's ray hits.
  static constexpr int kLayer = 8;
  static constexpr std::uint32_t kLayerMask = 1u << kLayer;

  // The row of template 1 to 5.
  static constexpr const BallRow& at(int n) { return ball_rows::kRows[static_cast<std::size_t>(n - 1)]; }
  // 1 to 5 for a live ball's tag; 0 for any other tag, a template's among them.
  static constexpr int number(std::string_view tag) {
    for (int n = 1; n <= kBalls; ++n)
      if (tag == at(n).tag) return n;
    return 0;
  }
};

static_assert(BallTable::number("Enemy5") == 5 && BallTable::number("Enemy1Orig") == 0,
              "ball tags must be distinct from their templates' tags");

}  // namespace game
