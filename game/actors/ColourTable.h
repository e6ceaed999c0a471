// ColourTable: the six ball colours by colour number, one row each: the coins
// a hit pays, its results text, the controller's material field, its mark,
// its place in the results and its hit's pitch. The controller, the draw,
// ColourMark and the hit's sound read it.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>

#include "engine/render/server/RenderFrame.h"

namespace game {

struct ColourRow {
  const char* name;
  int reward;                 // the controller's default pay for a hit
  const char* statsText;      // the results text that counts this colour's hits
  const char* materialField;  // the controller's field the scene fills with its material
  const char* statsField;     // its field counting this colour's hits
  const char* rewardField;    // its field holding this colour's pay
  int fieldPlace;             // where the material and stats fields of this colour stand among the six
  engine::SurfaceMark mark;   // drawn while colour marks are on
  int resultsPlace;           // 0: the first results text written
  int popSemitones;           // the hit's pop above its recorded pitch: worth more, higher
};

namespace colour_rows {

using engine::SurfaceMark;

// The pairs that colour-blind players confuse most (red and green, pink and
// orange) get the marks least alike. The pops climb a major pentatonic scale
// to the octave: any two colours sound apart, and together they never clash.
// The controller's field names are those the scenes and dumps carry; the
// materials and stats stand with pink last, the rewards in colour order.
inline constexpr std::array<ColourRow, 6> kRows{{
    {"green", 1, "StatsGreenText", "greenBallMat", "greenBallStats", "greenReward", 0, SurfaceMark::Dot, 1, 0},
    {"red", 2, "StatsRedText", "redBallMat", "redBallMatStats", "redReward", 1, SurfaceMark::Cross, 2, 2},
    {"blue", 3, "StatsBlueText", "blueBallMat", "blueBallMatStats", "blueReward", 2, SurfaceMark::Ring, 0, 4},
    {"pink", 4, "StatsPinkText", "pinkBallMat", "pinkBallMatStats", "pinkReward", 5, SurfaceMark::Triangle, 3, 7},
    {"orange", 5, "StatsOrangeText", "orangeBallMat", "orangeBallMatStats", "orangeReward", 3, SurfaceMark::Square, 4,
     9},
    {"yellow", 6, "StatsYellowText", "yellowBallMat", "yellowBallMatStats", "yellowReward", 4, SurfaceMark::Star, 5,
     12},
}};

}  // namespace colour_rows

class ColourTable {
 public:
  static constexpr int kColours = static_cast<int>(colour_rows::kRows.size());
  // The draw's upper bound: its value is cut to a colour number, so just
  // below the count reaches the last colour and never one past it.
  static constexpr float kDrawTop = static_cast<float>(kColours) - 0.1f;

  static constexpr bool has(int colour) { return colour >= 0 && colour < kColours; }
  // The pitch a hit of this colour pops at (1: as recorded; 2: an octave up).
  static float popPitch(int colour) { return has(colour) ? std::exp2(at(colour).popSemitones / 12.0f) : 1.0f; }
  // The row of colour number 0 to kColours - 1.
  static constexpr const ColourRow& at(int colour) { return colour_rows::kRows[static_cast<std::size_t>(colour)]; }
  // Colours in the order the controller declares their material and stats fields.
  static constexpr std::array<int, kColours> fieldOrder() {
    std::array<int, kColours> order{};
    for (int c = 0; c < kColours; ++c) order[static_cast<std::size_t>(at(c).fieldPlace)] = c;
    return order;
  }
  // Colour numbers in the order the results write their texts.
  static constexpr std::array<int, kColours> resultsOrder() {
    std::array<int, kColours> order{};
    for (int c = 0; c < kColours; ++c) order[static_cast<std::size_t>(at(c).resultsPlace)] = c;
    return order;
  }
};

namespace colour_rows {

constexpr bool rowsAreWhole() {
  std::array<bool, ColourTable::kColours> placed{}, declared{};
  std::array<bool, engine::kSurfaceMarkCount> marked{};
  for (int c = 0; c < ColourTable::kColours; ++c) {
    const ColourRow& r = ColourTable::at(c);
    if (r.resultsPlace < 0 || r.resultsPlace >= ColourTable::kColours) return false;
    if (r.fieldPlace < 0 || r.fieldPlace >= ColourTable::kColours) return false;
    if (declared[static_cast<std::size_t>(r.fieldPlace)]) return false;
    declared[static_cast<std::size_t>(r.fieldPlace)] = true;
    const int mark = static_cast<int>(r.mark);
    if (mark <= 0 || mark >= engine::kSurfaceMarkCount || marked[static_cast<std::size_t>(mark)]) return false;
    if (placed[static_cast<std::size_t>(r.resultsPlace)]) return false;
    placed[static_cast<std::size_t>(r.resultsPlace)] = marked[static_cast<std::size_t>(mark)] = true;
  }
  return true;
}
static_assert(rowsAreWhole(), "each colour needs a mark, a results place and a field place of its own");

constexpr bool popsRiseWithWorth() {
  for (int a = 0; a < ColourTable::kColours; ++a)
    for (int b = 0; b < ColourTable::kColours; ++b)
      if (ColourTable::at(a).reward < ColourTable::at(b).reward &&
          !(ColourTable::at(a).popSemitones < ColourTable::at(b).popSemitones))
        return false;
  return true;
}
static_assert(popsRiseWithWorth(), "a colour worth more pops higher");

}  // namespace colour_rows

}  // namespace game
