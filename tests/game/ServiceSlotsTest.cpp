// Service slots: one object per type and engine, made on first use and gone
// with its engine; the game's settings and switch cache live there, so a
// second engine in the same process starts from nothing the first one left.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/store/PrefStore.h"
#include "game/actors/ColourMark.h"
#include "game/services/GameSettings.h"
#include "game/state/PrefKeys.h"

using namespace game;

namespace {

struct Counted {
  static inline int alive = 0;
  Counted() { ++alive; }
  ~Counted() { --alive; }
  int value = 0;
};

std::unique_ptr<engine::Engine> makeEngine() {
  return std::make_unique<engine::Engine>(engine::EngineConfig{}, engine::PrefStore::inMemory());
}

TEST(ServiceSlots, OnePerTypeAndEngineGoneWithItsEngine) {
  auto a = makeEngine();
  auto b = makeEngine();
  a->service<Counted>().value = 7;
  a->service<std::string>() = "kept";
  EXPECT_EQ(a->service<Counted>().value, 7) << "the same object on every call";
  EXPECT_EQ(&a->service<Counted>(), &a->service<Counted>());
  EXPECT_EQ(a->service<std::string>(), "kept") << "another type, another slot";
  EXPECT_EQ(b->service<Counted>().value, 0) << "another engine, another object";
  EXPECT_EQ(Counted::alive, 2);
  a.reset();
  EXPECT_EQ(Counted::alive, 1);
  b.reset();
  EXPECT_EQ(Counted::alive, 0);
}

TEST(ServiceSlots, GameSettingsAndTheMarkSwitchBelongToTheirEngine) {
  auto first = makeEngine();
  GameSettings::of(*first).services.storeApplicationId = "com.zorvika.arcade";
  first->store().setInt(prefs::kColourMarks, 1);
  ASSERT_TRUE(ColourMark::switchedOn(*first));
  auto second = makeEngine();
  EXPECT_FALSE(GameSettings::of(*second).services.storeApplicationId);
  EXPECT_FALSE(GameSettings::of(*second).services.gamesService);
  EXPECT_FALSE(ColourMark::switchedOn(*second));
  second->store().setInt(prefs::kColourMarks, 1);
  EXPECT_TRUE(ColourMark::switchedOn(*second));
  first->store().setInt(prefs::kColourMarks, 0);
  EXPECT_FALSE(ColourMark::switchedOn(*first));
  EXPECT_TRUE(ColourMark::switchedOn(*second)) << "each engine reads its own store";
}

}  // namespace
