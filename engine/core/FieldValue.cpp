// FieldValue: the names of field types as a scene-file error or the
// inspector spells them. The values themselves need no code.
#include "engine/core/FieldValue.h"

namespace engine {

const char* fieldTypeName(FieldType type) {
  switch (type) {
    case FieldType::Float: return "number";
    case FieldType::Int: return "integer";
    case FieldType::Bool: return "bool";
    case FieldType::String: return "string";
    case FieldType::Color: return "colour [r, g, b] or [r, g, b, a]";
    case FieldType::Vec3: return "vector [x, y, z]";
    case FieldType::Object: return "object id";
    case FieldType::ComponentRef: return "object id (with the component)";
    case FieldType::Material: return "material name";
    case FieldType::Sprite: return "sprite name";
    case FieldType::Handler: return "handler {\"target\": id, \"handler\": name}";
    case FieldType::Choice: return "one of the field's names";
  }
  return "?";
}

}  // namespace engine
