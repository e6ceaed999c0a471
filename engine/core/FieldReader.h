// FieldReader: reads one scene-file value into a component field, with one
// small reader per field kind, and owns how an error names each kind. The
// walk over files and objects stays in SceneLoader.
#pragma once

#include <map>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/FieldValue.h"

namespace engine {

class Component;
class GameObject;
class Scene;
struct FieldInfo;

class FieldReader {
 public:
  // References resolve against `ids` (the objects of the scene's files) and
  // the scene's materials; both must outlive the reader.
  FieldReader(const std::map<std::string, GameObject*>& ids, const Scene& scene) : ids_(ids), scene_(scene) {}

  // Reads `v` as `field`'s kind and sets it on `c`; false with `problem`, one
  // line that says what was expected or what the value names that is missing.
  bool assign(Component& c, const FieldInfo& field, const nlohmann::json& v, std::string& problem) const;

  // The object with scene-file id `id`, or null.
  GameObject* object(const std::string& id) const;
  const Material* material(const std::string& name) const;

  // Value forms scene files also use outside components (transforms,
  // materials, the environment). [x, y] is a vector too (z = 0): widget
  // sizes and offsets are 2D.
  static bool readVec3(const nlohmann::json& v, Vec3& out);
  // "#rrggbb", "#rrggbbaa", [r, g, b] or [r, g, b, a] (from 0 to 1).
  static bool readColor(const nlohmann::json& v, Color& out);

 private:
  const std::map<std::string, GameObject*>& ids_;
  const Scene& scene_;
};

}  // namespace engine
