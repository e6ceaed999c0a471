// FieldValue: one value of a declared component field, as the scene loader
// sets it and the inspector (dump) reads it.
#pragma once

#include <string>
#include <variant>

#include "engine/math/Color.h"
#include "engine/core/Material.h"
#include "engine/math/Vec3.h"

namespace engine {

class Component;
class GameObject;

// Each kind has its reader, and its name in errors, in FieldReader.cpp's table.
enum class FieldType { Float, Int, Bool, String, Color, Vec3, Object, ComponentRef, Material, Sprite, Handler, Choice };

// A button binding: the component that declares the handler, and its name.
struct HandlerRef {
  Component* target = nullptr;
  std::string handler;
};

// A choice field (an enum): its index in the declared names, and that name,
// which is how scene files and dump spell it.
struct ChoiceValue {
  int index = 0;
  std::string name;
};

// ComponentRef fields travel as the GameObject that carries the component.
using FieldValue = std::variant<float, int, bool, std::string, Color, Vec3, GameObject*,
                                const Material*, SpriteRef, HandlerRef, ChoiceValue>;

}  // namespace engine
