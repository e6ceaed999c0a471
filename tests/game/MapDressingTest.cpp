// Map dressing: the props and the look the map scenes add. Each prop part
// loads on its own; no prop carries a collider (balls roll through them, and
// taps test the balls' layer only); every texture a map names is a picture
// the renderer can read; every map has a sky gradient and fog.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/ContentResolver.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/server/ImageFile.h"
#include "game/menu/MapList.h"
#include "tests/engine/EngineFixture.h"
#include "tests/game/ShippedMap.h"

using namespace game;

namespace {

namespace fs = std::filesystem;

const fs::path kContent = fs::path(ZORVIKA_SOURCE_DIR) / "content";

// True for the objects the dressing adds: a prop and everything under it,
// and everything under a map's Dressing object.
bool dressing(const engine::GameObject& o) {
  for (const engine::Transform* t = &o.transform(); t; t = t->parent()) {
    const std::string& name = t->gameObject().name();
    if (name == "Dressing" || name.rfind("Prop", 0) == 0) return true;
  }
  return false;
}

class PropParts : public EngineFixture {
 protected:
  PropParts() : EngineFixture(engine::EngineConfig{}) {}
};

TEST_F(PropParts, EachLoadsAloneAndCarriesNoCollider) {
  int parts = 0;
  for (const auto& entry : fs::directory_iterator(kContent / "scenes/parts/props")) {
    if (entry.path().filename() == "materials.json") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ++parts;
    engine::Scene scene(engine(), 1);
    engine::SceneLoader loader(engine().registry());
    loader.setContentRoot(kContent);
    const std::string text = R"({"include": ["parts/props/materials.json", {"file": "parts/props/)" +
                             entry.path().filename().string() + R"(", "place": [{"position": [1, 0, 2]}, {"position": [5, 0, 2]}]}]})";
    ASSERT_TRUE(loader.loadText(text, kContent / "scenes/prop.json", scene)) << loader.errorText();
    int meshes = 0;
    for (const auto& o : scene.objects()) {
      EXPECT_TRUE(dressing(*o)) << o->name() << " is not named as a prop";
      EXPECT_EQ(o->getComponent<engine::Collider>(), nullptr) << o->name();
      EXPECT_EQ(o->getComponent<engine::RigidBody>(), nullptr) << o->name();
      if (auto* mr = o->getComponent<engine::MeshRenderer>()) {
        ++meshes;
        EXPECT_NE(mr->material, nullptr) << o->name();
      }
    }
    EXPECT_GT(meshes, 0);
  }
  EXPECT_GE(parts, 10);
}

TEST(MapDressing, TexturesResolvePropsHaveNoCollidersAndEveryMapHasSkyAndFog) {
  const engine::ContentResolver content(kContent);
  for (int map = 1; map <= MapTable::kMaps; ++map) {
    SCOPED_TRACE("map " + std::to_string(map));
    std::string error;
    const auto e = loadShippedMap(map, error);
    ASSERT_TRUE(e) << error;
    engine::Scene& scene = e->scene();

    int textured = 0;
    for (const auto& m : scene.materials()) {
      if (m->texture.empty()) continue;
      ++textured;
      fs::path file;
      std::string why;
      ASSERT_TRUE(content.find(engine::ContentResolver::Kind::Texture, m->texture, file, why)) << m->name << ": " << why;
      int w = 0, h = 0;
      std::vector<std::uint8_t> rgba;
      EXPECT_TRUE(engine::readImage(file, w, h, rgba, why)) << m->name << ": " << why;
    }
    EXPECT_GT(textured, 0);
    for (const auto& o : scene.objects()) {
      if (dressing(*o)) {
        EXPECT_EQ(o->getComponent<engine::Collider>(), nullptr) << o->name();
      }
    }
    const engine::Environment& env = scene.environment();
    EXPECT_GT(env.skyTop.a, 0.0f);
    EXPECT_GT(env.fogEnd, env.fogStart);
  }
}

}  // namespace
