// FieldReader: the kind table (how an error names each field kind, and the
// reader for it) and the readers. A switch over the kinds in the loader was
// rejected: it grew to one long function that mixed every kind's rules.
#include "engine/core/FieldReader.h"

#include <cctype>
#include <cstdint>
#include <iterator>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

using nlohmann::json;

namespace {

// One value being read. `problem` comes in as "expected <kind>"; a reader
// that fails may name the fault more closely, and one that succeeds leaves
// in it what a refusal by the field's setter means.
struct Read {
  const FieldReader& from;
  const FieldInfo& field;
  const json& v;
  FieldValue& out;
  std::string& problem;
};

using Reader = bool (*)(Read&);

bool readNumbers(const json& v, std::size_t minCount, std::size_t maxCount, float* out) {
  if (!v.is_array() || v.size() < minCount || v.size() > maxCount) return false;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) return false;
    out[i] = v[i].get<float>();
  }
  return true;
}

std::string dangling(const std::string& id) { return "dangling reference: no object has id \"" + id + "\""; }

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// ---------------------------------------------------------------- one reader per kind

bool readFloat(Read& r) {
  if (!r.v.is_number()) return false;
  r.out = r.v.get<float>();
  return true;
}

bool readInt(Read& r) {
  if (!r.v.is_number_integer()) return false;
  // An unsigned value above INT64_MAX would wrap to a negative long long.
  constexpr long long kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  const bool fits = r.v.is_number_unsigned() ? r.v.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax)
                                             : r.v.get<long long>() >= kMin && r.v.get<long long>() <= kMax;
  if (!fits) return false;
  r.out = r.v.get<int>();
  return true;
}

bool readBool(Read& r) {
  if (!r.v.is_boolean()) return false;
  r.out = r.v.get<bool>();
  return true;
}

bool readString(Read& r) {
  if (!r.v.is_string()) return false;
  r.out = r.v.get<std::string>();
  return true;
}

bool readColorField(Read& r) {
  Color c;
  if (!FieldReader::readColor(r.v, c)) return false;
  r.out = c;
  return true;
}

bool readVec3Field(Read& r) {
  Vec3 v;
  if (!FieldReader::readVec3(r.v, v)) return false;
  r.out = v;
  return true;
}

// Object and component references travel as the object; the setter of a
// component reference finds the component on it. null clears the field.
bool readObject(Read& r) {
  if (r.v.is_null()) {
    r.out = static_cast<GameObject*>(nullptr);
    return true;
  }
  if (!r.v.is_string()) return false;
  const std::string& id = r.v.get_ref<const std::string&>();
  GameObject* target = r.from.object(id);
  if (!target) {
    r.problem = dangling(id);
    return false;
  }
  r.out = target;
  r.problem = "object \"" + id + "\" does not carry the referenced component";
  return true;
}

bool readMaterial(Read& r) {
  if (!r.v.is_string()) return false;
  const std::string& name = r.v.get_ref<const std::string&>();
  const Material* m = r.from.material(name);
  if (!m) {
    r.problem = "no material named \"" + name + "\"";
    return false;
  }
  r.out = m;
  return true;
}

bool readSprite(Read& r) {
  if (!r.v.is_string()) return false;
  r.out = SpriteRef{r.v.get<std::string>()};
  return true;
}

// {"target": id, "handler": name}: bound to the target's first component
// that declares the handler.
bool readHandler(Read& r) {
  const auto target = r.v.is_object() ? r.v.find("target") : r.v.end();
  const auto handler = r.v.is_object() ? r.v.find("handler") : r.v.end();
  if (target == r.v.end() || !target->is_string() || handler == r.v.end() || !handler->is_string()) return false;
  const std::string& id = target->get_ref<const std::string&>();
  GameObject* obj = r.from.object(id);
  if (!obj) {
    r.problem = dangling(id);
    return false;
  }
  HandlerRef ref{nullptr, handler->get<std::string>()};
  for (const auto& comp : obj->components())
    if (comp->classInfo() && comp->classInfo()->handler(ref.handler)) {
      ref.target = comp.get();
      break;
    }
  r.problem = "object \"" + id + "\" has no component with handler \"" + ref.handler + "\"";
  if (!ref.target) return false;
  r.out = std::move(ref);
  return true;
}

// A choice field's name becomes its index here, once, not every frame.
bool readChoice(Read& r) {
  r.problem = "expected one of " + joined(r.field.choices);
  if (!r.v.is_string()) return false;
  const std::string& name = r.v.get_ref<const std::string&>();
  const int index = r.field.choiceIndex(name);
  if (index < 0) {
    r.problem = "unknown value \"" + name + "\" (" + r.problem + ")";
    return false;
  }
  r.out = ChoiceValue{index, name};
  return true;
}

// ---------------------------------------------------------------- the kind table

struct Kind {
  FieldType type;
  const char* name;  // as "expected ..." spells it
  Reader read;
};

constexpr Kind kKinds[] = {
    {FieldType::Float, "number", readFloat},
    {FieldType::Int, "integer", readInt},
    {FieldType::Bool, "bool", readBool},
    {FieldType::String, "string", readString},
    {FieldType::Color, "colour [r, g, b] or [r, g, b, a]", readColorField},
    {FieldType::Vec3, "vector [x, y, z]", readVec3Field},
    {FieldType::Object, "object id", readObject},
    {FieldType::ComponentRef, "object id (with the component)", readObject},
    {FieldType::Material, "material name", readMaterial},
    {FieldType::Sprite, "sprite name", readSprite},
    {FieldType::Handler, "handler {\"target\": id, \"handler\": name}", readHandler},
    {FieldType::Choice, "one of the field's names", readChoice},
};

// Rows are found by the kind's value.
constexpr bool inKindOrder() {
  for (std::size_t i = 0; i < std::size(kKinds); ++i)
    if (kKinds[i].type != static_cast<FieldType>(i)) return false;
  return true;
}
static_assert(inKindOrder() && kKinds[std::size(kKinds) - 1].type == FieldType::Choice,
              "one row per FieldType, in the enum's order");

}  // namespace

bool FieldReader::assign(Component& c, const FieldInfo& field, const json& v, std::string& problem) const {
  const Kind& kind = kKinds[static_cast<std::size_t>(field.type)];
  FieldValue value;
  problem = std::string("expected ") + kind.name;
  Read read{*this, field, v, value, problem};
  return kind.read(read) && field.set(c, value);
}

GameObject* FieldReader::object(const std::string& id) const {
  auto it = ids_.find(id);
  return it == ids_.end() ? nullptr : it->second;
}

const Material* FieldReader::material(const std::string& name) const { return scene_.material(name); }

bool FieldReader::readVec3(const json& v, Vec3& out) {
  float f[3] = {0, 0, 0};
  if (!readNumbers(v, 2, 3, f)) return false;
  out = {f[0], f[1], f[2]};
  return true;
}

bool FieldReader::readColor(const json& v, Color& out) {
  float f[4] = {1, 1, 1, 1};
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    for (std::size_t i = 1; i < s.size(); ++i)
      if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i)
      f[i] = static_cast<float>(std::stoi(s.substr(1 + i * 2, 2), nullptr, 16)) / 255.0f;
  } else if (!readNumbers(v, 3, 4, f)) {
    return false;
  }
  out = {f[0], f[1], f[2], f[3]};
  return true;
}

}  // namespace engine
