// RampTable: ten steps per map, map 1 first. Repeats and reversals are the
// maps' tuning, not typos.
#include "game/maps/RampTable.h"

#include <array>

namespace {

constexpr float K = RampTable::kKeep;
constexpr int L = RampTable::kKeepLimit;

using Ramp = std::array<RampStep, RampTable::kSteps>;

constexpr std::array<Ramp, 9> kRamps{{
    {{// Biohazard
      {0.9f, 1.9f, K, K, -400.0f, L}, {0.7f, 1.5f, K, K, -450.0f, L}, {0.7f, 1.2f, K, K, -500.0f, L},
      {0.7f, 1.1f, K, K, -580.0f, L}, {0.6f, 0.9f, K, K, -600.0f, L}, {0.5f, 0.8f, K, K, -620.0f, L},
      {0.4f, 0.9f, K, K, -650.0f, L}, {0.4f, 0.7f, K, K, -670.0f, L}, {0.4f, 0.5f, K, K, -800.0f, L},
      {0.3f, 0.4f, K, K, -1000.0f, L}}},
    {{// Road
      {1.5f, 2.2f, 110.0f, -100.0f, 110.0f / 3.0f, L}, {K, K, 120.0f, -100.0f, 40.0f, 25},
      {1.4f, 1.8f, 130.0f, -100.0f, 130.0f / 3.0f, 30}, {1.0f, 1.5f, 140.0f, -100.0f, 140.0f / 3.0f, L},
      {1.0f, 1.0f, 150.0f, -100.0f, 50.0f, L}, {K, K, 160.0f, -100.0f, 160.0f / 3.0f, L},
      {0.4f, 0.9f, 170.0f, -100.0f, 170.0f / 3.0f, L}, {0.2f, 0.5f, 170.0f, -100.0f, 170.0f / 3.0f, L},
      {0.2f, 0.3f, 170.0f, -100.0f, 170.0f / 3.0f, L}, {0.1f, 0.2f, K, K, K, L}}},
    {{// Desert
      {0.8f, 1.2f, K, K, -500.0f, L}, {0.7f, 1.2f, K, K, K, L}, {0.6f, 1.1f, K, K, K, L},
      {0.7f, 1.0f, K, K, -550.0f, L}, {0.6f, 1.0f, K, K, -600.0f, L}, {K, K, K, K, -700.0f, L},
      {0.4f, 0.9f, K, K, K, L}, {0.3f, 0.8f, K, K, K, L}, {0.2f, 0.6f, K, K, K, L}, {K, K, K, K, K, L}}},
    {{// City
      {1.0f, 1.8f, 430.0f / 3.0f, K, 430.0f, L}, {1.0f, 1.6f, 460.0f / 3.0f, K, 460.0f, L},
      {1.0f, 1.5f, 490.0f / 3.0f, K, 490.0f, L}, {1.0f, 1.5f, 170.0f, K, 510.0f, L},
      {0.2f, 1.0f, 180.0f, K, 540.0f, 30}, {K, K, 190.0f, K, 570.0f, L}, {0.2f, 1.0f, 200.0f, K, 600.0f, L},
      {0.1f, 0.5f, 700.0f / 3.0f, K, 700.0f, L}, {K, K, 800.0f / 3.0f, K, 800.0f, L},
      {0.1f, 0.25f, 850.0f / 3.0f, K, 850.0f, L}}},
    {{// Rock
      {1.5f, 2.5f, -110.0f, K, -110.0f / 3.0f, L}, {1.5f, 2.5f, -120.0f, K, -40.0f, L},
      {1.5f, 2.0f, -130.0f, K, -130.0f / 3.0f, L}, {1.0f, 1.5f, -140.0f, K, -140.0f / 3.0f, L},
      {1.0f, 1.0f, -150.0f, K, -50.0f, 30}, {K, K, -160.0f, K, -160.0f / 3.0f, L},
      {0.5f, 1.0f, -170.0f, K, -170.0f / 3.0f, L}, {0.0f, 0.5f, -250.0f, K, -250.0f / 3.0f, 40},
      {K, K, -300.0f, K, -100.0f, L}, {K, K, K, K, K, L}}},
    {{// River
      {K, K, 525.0f, K, 2100.0f, L}, {1.0f, 1.2f, 537.5f, K, 2150.0f, L}, {1.0f, 1.1f, 550.0f, K, 2200.0f, L},
      {0.9f, 1.1f, 587.5f, K, 2350.0f, L}, {0.8f, 1.0f, 600.0f, K, 2400.0f, 30},
      {0.7f, 1.0f, 612.5f, K, 2450.0f, L}, {0.6f, 0.9f, 625.0f, K, 2500.0f, L},
      {0.5f, 0.7f, 625.0f, K, 2500.0f, 40}, {0.4f, 0.7f, 650.0f, K, 2600.0f, L},
      {0.3f, 0.6f, 700.0f, K, 2800.0f, L}}},
    {{// Parking
      {3.0f, 3.0f, K, -1500.0f, -1500.0f, L}, {1.5f, 2.5f, K, -1600.0f, -1600.0f, L},
      {1.4f, 2.3f, K, -1700.0f, -1700.0f, L}, {1.2f, 2.0f, K, -1800.0f, -1800.0f, L},
      {1.0f, 1.5f, K, -2000.0f, -2000.0f, L}, {K, K, K, -2500.0f, -2500.0f, L},
      {0.8f, 1.2f, K, -2600.0f, -2600.0f, L}, {0.5f, 1.0f, K, -2700.0f, -2700.0f, L},
      {0.4f, 0.8f, K, -3000.0f, -3000.0f, L}, {0.3f, 0.6f, K, -3500.0f, -3500.0f, L}}},
    {{// Tube
      {K, K, K, K, -350.0f, L}, {1.5f, 2.5f, K, K, -400.0f, L}, {1.2f, 2.5f, K, K, K, L},
      {1.0f, 2.0f, K, K, K, L}, {1.0f, 1.8f, K, K, K, L}, {1.0f, 1.5f, K, K, K, L}, {0.8f, 1.3f, K, K, K, L},
      {0.5f, 1.0f, K, K, K, L}, {0.5f, 0.9f, K, K, K, L}, {K, K, K, K, K, L}}},
    {{// Hill
      {2.5f, 3.0f, K, K, K, L}, {2.0f, 2.5f, K, K, K, L}, {1.9f, 2.4f, K, K, K, L}, {1.5f, 2.0f, K, K, K, 20},
      {1.2f, 1.8f, K, K, K, L}, {1.1f, 1.5f, K, K, K, 30}, {1.0f, 1.2f, K, K, K, L}, {0.9f, 1.0f, K, K, K, 40},
      {0.8f, 0.9f, K, K, K, L}, {0.2f, 0.5f, K, K, K, L}}},
}};

}  // namespace

const RampStep* RampTable::find(int map, int step) {
  if (map < 1 || map > static_cast<int>(kRamps.size()) || step < 1 || step > kSteps) return nullptr;
  return &kRamps[static_cast<std::size_t>(map - 1)][static_cast<std::size_t>(step - 1)];
}
