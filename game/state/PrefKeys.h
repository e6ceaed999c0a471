// PrefKeys: every preference-store key the game reads or writes. The literals
// are part of the stored format: never rename one.
#pragma once

#include <array>
#include <string_view>

namespace game {

namespace prefs {

// First run and app settings.
inline constexpr const char* kNotFirstTime = "zorv_notFirstTime";
inline constexpr const char* kSoundEnabled = "zorv_SoundEnabled";
inline constexpr const char* kPlayClicked = "zorv_playClicked";
inline constexpr const char* kMenuStarts = "userSessionCount";

// Chosen map and navigation.
inline constexpr const char* kCurrentMap = "zorv_currentLvl";
inline constexpr const char* kReopenMapList = "zorvShowLvl";
// 1 once any game has been won: the hint at a game's start stops then.
inline constexpr const char* kWonOnce = "zorv_wonOnce";

// Map unlocks (Biohazard is always open).
inline constexpr const char* kRoadUnLocked = "RoadUnLocked";
inline constexpr const char* kDesertUnLocked = "DesertUnLocked";
inline constexpr const char* kCityUnLocked = "CityUnLocked";
inline constexpr const char* kRockUnLocked = "RockUnLocked";
inline constexpr const char* kRiverUnLocked = "RiverUnLocked";
inline constexpr const char* kParkingUnLocked = "ParkingUnLocked";
inline constexpr const char* kTubeUnLocked = "TubeUnLocked";
inline constexpr const char* kHillUnLocked = "HillUnLocked";

// Coins and continues.
inline constexpr const char* kCoinBalance = "OverallScore";
inline constexpr const char* kAllTimeScore = "zorv_allTimeScore";
inline constexpr const char* kContinueOffers = "zorv_EnemyPalieteKartu";

// Per-map records.
inline constexpr const char* kBiohazardScore = "BiohazardScore";
inline constexpr const char* kBiohazardTime = "BiohazardTime";
inline constexpr const char* kBiohazardDifficulty = "BiohazardDifficulty";
inline constexpr const char* kRoadScore = "RoadScore";
inline constexpr const char* kRoadTime = "RoadTime";
inline constexpr const char* kRoadDifficulty = "RoadDifficulty";
inline constexpr const char* kDesertScore = "DesertScore";
inline constexpr const char* kDesertTime = "DesertTime";
inline constexpr const char* kDesertDifficulty = "DesertDifficulty";
inline constexpr const char* kCityScore = "CityScore";
inline constexpr const char* kCityTime = "CityTime";
inline constexpr const char* kCityDifficulty = "CityDifficulty";
inline constexpr const char* kRockScore = "RockScore";
inline constexpr const char* kRockTime = "RockTime";
inline constexpr const char* kRockDifficulty = "RockDifficulty";
inline constexpr const char* kRiverScore = "RiverScore";
inline constexpr const char* kRiverTime = "RiverTime";
inline constexpr const char* kRiverDifficulty = "RiverDifficulty";
inline constexpr const char* kParkingScore = "ParkingScore";
inline constexpr const char* kParkingTime = "ParkingTime";
inline constexpr const char* kParkingDifficulty = "ParkingDifficulty";
inline constexpr const char* kTubeScore = "TubeScore";
inline constexpr const char* kTubeTime = "TubeTime";
inline constexpr const char* kTubeDifficulty = "TubeDifficulty";
inline constexpr const char* kHillScore = "HillScore";
inline constexpr const char* kHillTime = "HillTime";
inline constexpr const char* kHillDifficulty = "HillDifficulty";

// Advertising consent.
inline constexpr const char* kMaxAdContentRating = "zorv_max_ad_content_rating";
inline constexpr const char* kNpa = "zorv_npa";
inline constexpr const char* kTagForUnderAgeOfConsent = "zorv_tag_for_under_age_of_consent";

// Games service.
inline constexpr const char* kSignedIn = "zorv_signedGooglePlay";

// Accessibility: 1 paints each ball colour's own mark on the balls and the
// results view's colour dots; absent or anything else, none.
inline constexpr const char* kColourMarks = "zorv_colourMarks";
// Accessibility: 1 stills the in-play effects that move or flash (the view's
// shake, the phone's buzz, the flash round a hit ball); absent or anything else, all on.
inline constexpr const char* kReduceMotion = "zorv_reduceMotion";

// Every key above, for tests and tools that must know the whole set.
inline constexpr std::array<std::string_view, 51> kAll{
    kNotFirstTime, kSoundEnabled, kPlayClicked, kMenuStarts, kCurrentMap, kReopenMapList, kWonOnce,
    kRoadUnLocked, kDesertUnLocked, kCityUnLocked, kRockUnLocked, kRiverUnLocked,
    kParkingUnLocked, kTubeUnLocked, kHillUnLocked, kCoinBalance, kAllTimeScore,
    kContinueOffers, kBiohazardScore, kBiohazardTime, kBiohazardDifficulty, kRoadScore,
    kRoadTime, kRoadDifficulty, kDesertScore, kDesertTime, kDesertDifficulty, kCityScore,
    kCityTime, kCityDifficulty, kRockScore, kRockTime, kRockDifficulty, kRiverScore,
    kRiverTime, kRiverDifficulty, kParkingScore, kParkingTime, kParkingDifficulty, kTubeScore,
    kTubeTime, kTubeDifficulty, kHillScore, kHillTime, kHillDifficulty, kMaxAdContentRating,
    kNpa, kTagForUnderAgeOfConsent, kSignedIn, kColourMarks, kReduceMotion};

}  // namespace prefs

}  // namespace game
