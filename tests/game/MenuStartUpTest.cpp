// Menu start-up: the resolution limit, first-run defaults, map-number repair,
// the sound setting and its toggle, the achievement re-sync, the banner by
// consent, and the map list reopened after a won game and its tiles.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

#include "MenuFixture.h"
#include "engine/core/ContentResolver.h"
#include "engine/core/Registry.h"
#include "game/maps/MapTable.h"
#include "game/services/GameSettings.h"
#include "game/menu/ResolutionLimit.h"
#include "game/menu/MenuStartUp.h"

using namespace game;

using engine::Orientation;

// Runs limitResolution as a pure function, with no engine or scene, so a wrong size here points at
// the arithmetic and not at the menu start-up.
TEST(ResolutionLimit, WorkedValuesInBothOrientations) {
  struct Case {
    int w, h;
    Orientation o;
    bool set;
    int outW, outH;
  };
  // Fractions are cut off, not rounded: 1366x768 scaled to a width of 1280 gives a height of
  // 719.6, stored as 719. Two kinds of reduction appear. A large tested side comes down to 1280
  // and the other follows (1440 high becomes 1280, and 2560 becomes 2275.6, so 2275). A middling
  // one scales both sides by 0.8 (1024x600 becomes 819x480). The same 1366x768 changes in one
  // landscape and not in the other, because the side that is tested differs.
  const Case cases[] = {
      {1920, 1080, Orientation::LandscapeLeft, true, 1280, 720},
      {1366, 768, Orientation::LandscapeLeft, true, 1280, 719},
      {1280, 800, Orientation::LandscapeLeft, true, 1280, 800},
      {1024, 600, Orientation::LandscapeLeft, true, 819, 480},
      {1000, 600, Orientation::LandscapeLeft, true, 800, 480},
      {800, 480, Orientation::LandscapeLeft, false, 0, 0},
      // Every other orientation tests the height.
      {1920, 1080, Orientation::LandscapeRight, true, 1536, 864},
      {1366, 768, Orientation::LandscapeRight, false, 0, 0},
      {2560, 1440, Orientation::LandscapeRight, true, 2275, 1280},
      {1080, 1920, Orientation::Portrait, true, 720, 1280},
      {600, 1024, Orientation::Portrait, true, 480, 819},
      {480, 800, Orientation::Portrait, false, 0, 0},
  };
  for (const Case& c : cases) {
    game::ResolutionLimit r = game::limitResolution(c.w, c.h, c.o);
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " " + engine::Screen::name(c.o));
    EXPECT_EQ(r.set, c.set);
    // The zeros in the rows with set false are fillers; without a limit the result's size is not
    // looked at.
    if (c.set) {
      EXPECT_EQ(r.width, c.outW);
      EXPECT_EQ(r.height, c.outH);
    }
  }
}

class MenuStartUpTest : public MenuFixture {};

// start() keeps an engine that already exists, so the second call reloads the scene on the screen
// the first one reduced. A limit worked out from 819x480 instead of the device's 1024x600 could
// shrink the picture again at each return to the menu.
TEST_F(MenuStartUpTest, ResolutionComesFromTheDeviceSoReloadsDoNotCompound) {
  boot();
  // The size has to be set between boot() and start(): boot() makes the screen, and the first
  // frame inside start() applies the limit.
  engine().screen().setSize(1024, 600);
  start();
  EXPECT_EQ(engine().screen().width(), 819);
  EXPECT_EQ(engine().screen().height(), 480);
  start();
  EXPECT_EQ(engine().screen().width(), 819);
}

TEST_F(MenuStartUpTest, FirstRunWritesDefaultsInOrderAndCopiesAnOlderBalance) {
  boot();
  // This write also reaches the observer, but start() clears the recorded writes before its first
  // frame, so the list below begins with the start-up's own writes.
  store().setInt(prefs::kCoinBalance, 2500);
  start();
  const std::vector<std::string> firstRun{prefs::kSoundEnabled, prefs::kNotFirstTime, prefs::kPlayClicked,
                                          prefs::kCurrentMap, prefs::kAllTimeScore};
  // Stops the test here when fewer than five writes came, since the next line reads five elements
  // from the front. Writes after the fifth are allowed and not compared.
  ASSERT_GE(writes.size(), firstRun.size());
  EXPECT_EQ(std::vector<std::string>(writes.begin(), writes.begin() + 5), firstRun);
  EXPECT_EQ(store().getInt(prefs::kAllTimeScore), 2500);
  EXPECT_EQ(text("OverallScore")->content, "2500");
  // A fresh store: no banner, no interstitial, the age gate open.
  EXPECT_TRUE(sdk("banner").empty());
  EXPECT_TRUE(sdk("interstitial").empty());
  EXPECT_TRUE(shown("AgeDialog"));

  // The old balance of 2500 is still in the store, so a second pass of the first-run defaults
  // would copy it over the 9.
  store().setInt(prefs::kAllTimeScore, 9);
  start();
  EXPECT_EQ(store().getInt(prefs::kAllTimeScore), 9) << "defaults are written once";
}

// The first-run flag is not set, so -40 takes the same copy into the all-time score as the 2500
// above before it is shown.
TEST_F(MenuStartUpTest, NegativeBalanceShowsWithItsSign) {
  boot();
  store().setInt(prefs::kCoinBalance, -40);
  start();
  EXPECT_EQ(text("OverallScore")->content, "-40");
}

TEST_F(MenuStartUpTest, MapNumberRepair) {
  for (auto [stored, after] : {std::pair{-3, 1}, {0, 1}, {12, 12}, {6, 6}}) {
    // A new engine with a new in-memory store for each pair, so no key carries over from the
    // previous one.
    boot();
    // Marks the run as a later one; the first-run defaults write the current map themselves and
    // would hide what the repair does to the stored number.
    store().setInt(prefs::kNotFirstTime, 1);
    store().setInt(prefs::kCurrentMap, stored);
    start();
    // Numbers below 1 become 1. A number that is too high is left alone: 12 stays 12, although the
    // menu has nine map handlers.
    EXPECT_EQ(store().getInt(prefs::kCurrentMap), after) << stored;
  }
}

TEST_F(MenuStartUpTest, SoundFlagAtStart) {
  struct Case {
    int flag;
    const char* picture;
    float volume;
  };
  // Anything but 0 or 1 leaves the picture (the scene's) and the volume as they were.
  for (Case c : {Case{1, "sound-on", 1.0f}, Case{0, "sound-off", 0.0f}, Case{7, "sound-on", 0.5f}}) {
    boot();
    store().setInt(prefs::kNotFirstTime, 1);
    store().setInt(prefs::kSoundEnabled, c.flag);
    // Half volume is a marker that neither sound state produces, so finding 0.5 after the start
    // proves that flag 7 left the volume untouched.
    engine().setMasterVolume(0.5f);
    start();
    EXPECT_EQ(image("SoundButton")->sprite.name, c.picture) << c.flag;
    EXPECT_FLOAT_EQ(engine().masterVolume(), c.volume) << c.flag;
  }
}

TEST_F(MenuStartUpTest, ToggleKeepsFlagPictureAndVolumeInStepAcrossLoads) {
  struct Case {
    int before, after;
    const char* picture;
    float volume;
  };
  // The toggle treats an odd flag as sound on: 7 goes to 0, just as 1 does, and only 0 goes to 1.
  // After that the stored flag is a plain 0 or 1, which the next start can turn into a picture and
  // a volume.
  for (Case c : {Case{1, 0, "sound-off", 0.0f}, Case{0, 1, "sound-on", 1.0f}, Case{7, 0, "sound-off", 0.0f}}) {
    boot();
    store().setInt(prefs::kNotFirstTime, 1);
    store().setInt(prefs::kSoundEnabled, c.before);
    start();
    menu()->OnSoundClick();
    EXPECT_EQ(store().getInt(prefs::kSoundEnabled), c.after) << c.before;
    EXPECT_EQ(image("SoundButton")->sprite.name, c.picture) << c.before;
    EXPECT_FLOAT_EQ(engine().masterVolume(), c.volume) << c.before;
    start();  // the next start of the menu scene, as after a game or a restart
    EXPECT_EQ(image("SoundButton")->sprite.name, c.picture) << c.before;
    EXPECT_FLOAT_EQ(engine().masterVolume(), c.volume) << c.before;
  }
}

TEST_F(MenuStartUpTest, SoundButtonIsBoundToTheToggle) {
  start();
  // Goes through the button and not the method, so a wrong binding in the scene file fails here.
  // Ending at 0 also shows that a first run starts with sound on, because a toggle from 0 would
  // store 1.
  ASSERT_TRUE(button("SoundButton")->press());
  EXPECT_EQ(store().getInt(prefs::kSoundEnabled), 0);
}

// The nine button handlers come from the map rows, under the names the scene binds.
TEST_F(MenuStartUpTest, EachMapRowsHandlerChoosesItsMap) {
  start();
  const engine::ClassInfo* info = engine().registry().find("Menu");
  for (const char* name : {"OnBiohazardClick", "OnRoadClick", "OnDesertClick", "OnCityClick", "OnRockClick",
                           "OnRiverClick", "OnParkingClick", "OnTubeClick", "OnHillClick"})
    EXPECT_NE(info->handler(name), nullptr) << name;
  // Each pass expects a number other than the one the pass before it stored, so a handler that
  // stores nothing is caught.
  for (int map = MapTable::kMaps; map >= 1; --map) {
    const engine::HandlerInfo* h = info->handler(MapTable::at(map).handlers.menu);
    // Must be an ASSERT: the next line calls through the pointer.
    ASSERT_NE(h, nullptr) << map;
    h->call(*menu());
    EXPECT_EQ(store().getInt(prefs::kCurrentMap), map) << MapTable::at(map).handlers.menu;
  }
}

TEST_F(MenuStartUpTest, AchievementsOfUnlockedMapsAreReportedInOrder) {
  boot();
  // The keys are set out of map order on purpose. The reports below must come as maps 2, 4, 5, 8,
  // 9, which is the order of the maps and not of the writes.
  for (const char* key : {prefs::kHillUnLocked, prefs::kRoadUnLocked, prefs::kRockUnLocked, prefs::kCityUnLocked,
                          prefs::kTubeUnLocked})
    store().setInt(key, 1);
  store().setInt(prefs::kDesertUnLocked, 2);  // only 1 counts
  start();
  EXPECT_TRUE(sdk("reportProgress").empty()) << "signed out: dropped";
  // Signs in, loads the menu again and clears the records just before the first frame, so what
  // follows holds the reports of that one start-up.
  startSignedIn();
  // The expected ids come from the same settings the menu was booted with, so changing an id in
  // the content does not break the test.
  const GamesIds& ids = GameSettings::of(engine()).services.games;
  EXPECT_EQ(sdk("reportProgress"),
            (std::vector<std::string>{"reportProgress " + ids.achievement(2), "reportProgress " + ids.achievement(4),
                                      "reportProgress " + ids.achievement(5), "reportProgress " + ids.achievement(8),
                                      "reportProgress " + ids.achievement(9)}));
  frames(60);
  EXPECT_EQ(logs, std::vector<std::string>(5, "Update achievement Success"));
}

TEST_F(MenuStartUpTest, BannerShownOnlyWhenBothConsentKeysExist) {
  struct Case {
    bool rating, npa;
  };
  for (Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    boot();
    if (c.rating) store().setString(prefs::kMaxAdContentRating, "MA");
    if (c.npa) store().setInt(prefs::kNpa, 7);  // presence counts, not the value
    start();
    // The banner was requested when the service object was made, before the start-up showed it.
    const std::vector<std::string> none;
    const std::vector<std::string> shownBanner{"banner show"};
    EXPECT_EQ(sdk("banner"), c.rating && c.npa ? shownBanner : none) << c.rating << c.npa;
    frames(120);
    EXPECT_EQ(ads::AdService::current()->screen().banners.size(), c.rating && c.npa ? 1u : 0u);
  }
}

TEST_F(MenuStartUpTest, WonGameReopensTheMapListWithTheNextMapAndAnInterstitialOnlyWithConsent) {
  for (bool consent : {true, false}) {
    boot();
    // Without this the first-run defaults would write the current map, and Road would no longer be
    // the chosen one.
    store().setInt(prefs::kNotFirstTime, 1);
    store().setInt(prefs::kReopenMapList, 1);
    store().setInt(prefs::kRoadUnLocked, 1);
    store().setInt(prefs::kCurrentMap, 2);
    if (consent) {
      store().setString(prefs::kMaxAdContentRating, "PG");
      store().setInt(prefs::kNpa, 1);
    }
    start();
    frames(120);
    const std::vector<std::string> none;
    // The whole sequence is compared, so a second request or a show before the load fails too.
    const std::vector<std::string> one{"interstitial request", "interstitial loaded", "interstitial show"};
    EXPECT_EQ(sdk("interstitial"), consent ? one : none);
    EXPECT_TRUE(shown("LevelsDialog"));
    // The stored map 2 is Road, so its tile carries the highlight. Desert's key is missing, so its
    // button stays dead.
    EXPECT_EQ(image("RoadButton")->color, menu()->orangeColor);
    EXPECT_TRUE(button("RoadButton")->interactable);
    EXPECT_FALSE(image("RoadLockedImage")->enabled());
    EXPECT_FALSE(button("DesertButton")->interactable);
    EXPECT_EQ(store().getInt(prefs::kReopenMapList), 1) << "cleared only when the list closes";
    ASSERT_TRUE(button("BackLevelsButton")->press());
    EXPECT_EQ(store().getInt(prefs::kReopenMapList), 0);
  }
}

TEST_F(MenuStartUpTest, NoWonGameNoMapList) {
  start();
  EXPECT_FALSE(shown("LevelsDialog"));
}

// Each tile of the map list shows its map's picture and, under it, the map's
// bests; a map only ever won (no given-up game, so no bests) reads cleared.
// A locked map's picture is shaded under its lock.
TEST_F(MenuStartUpTest, MapListTilesShowPicturesAndRecords) {
  boot();
  store().setInt(prefs::kNotFirstTime, 1);
  store().setInt(prefs::kRoadUnLocked, 1);
  store().setInt(prefs::kDesertUnLocked, 1);
  // Only Road gets bests. Biohazard has none, yet Road being unlocked shows that it was won, hence
  // "cleared". Desert is open but has neither bests nor an unlocked successor, hence "not played
  // yet".
  store().setInt(prefs::kRoadScore, 4710);
  store().setInt(prefs::kRoadTime, 96);
  store().setString(prefs::kMaxAdContentRating, "MA");  // no age gate in front of the list
  store().setInt(prefs::kNpa, 0);
  start();
  callMenu("ShowLevels");
  const engine::ContentResolver content(std::filesystem::path(ZORVIKA_SOURCE_DIR) / "content");
  struct Tile {
    const char* map;
    const char* record;
    bool locked;
  };
  const Tile tiles[] = {{"Biohazard", "cleared", false},        {"Road", "4710 coins, 96 s", false},
                        {"Desert", "not played yet", false},    {"City", "not played yet", true},
                        {"Hill", "not played yet", true}};
  for (const Tile& t : tiles) {
    SCOPED_TRACE(t.map);
    const std::string map = t.map;
    engine::Image* picture = image((map + "Picture").c_str());
    EXPECT_TRUE(picture->enabled());
    std::string lower = map;
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values. "Road" becomes "road", and the picture name "map-road".
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(picture->sprite.name, "map-" + lower);
    std::filesystem::path file;
    std::string why;
    // Looks the name up in the shipped content, so a tile whose picture file is missing or
    // misnamed fails even though the sprite name is right.
    EXPECT_TRUE(content.find(engine::ContentResolver::Kind::Image, picture->sprite.name, file, why)) << why;
    // Checks both directions: plain white for an open map, and any other colour for a locked one.
    EXPECT_EQ(picture->color == engine::Color(1, 1, 1, 1), !t.locked);
    engine::Text* record = text((map + "Record").c_str());
    EXPECT_TRUE(record->enabled());
    EXPECT_EQ(record->content, t.record);
  }
  EXPECT_TRUE(text("LevelsTitle")->enabled());
  callMenu("HideLevels");
  EXPECT_FALSE(image("RoadPicture")->enabled());
  EXPECT_FALSE(text("RoadRecord")->enabled());
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(warned.empty()) << warned.front();
}
