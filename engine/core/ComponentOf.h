// ComponentOf: the base a concrete component derives from (CRTP). It owns the
// class's type key, its clone() and which hooks it overrides; Component owns the rest.
#pragma once

#include <memory>
#include <type_traits>

#include "engine/core/Component.h"

namespace engine {

// Supplies clone() through the copy constructor of the concrete class.
template <class T>
class ComponentOf : public Component {
 public:
  static const void* staticTypeKey() { return &kKey; }

  static unsigned staticKindBit() {
    static const unsigned bit = nextKindBit();
    return bit;
  }

  ComponentOf() { typeKey_ = &kKey, hooks_ = hooksOf<T>(), kindBit_ = staticKindBit(); }
  ComponentOf(const ComponentOf& other) : Component(other) {
    typeKey_ = &kKey, hooks_ = hooksOf<T>(), kindBit_ = staticKindBit();
  }

  std::unique_ptr<Component> clone() const override {
    return std::make_unique<T>(static_cast<const T&>(*this));
  }

 private:
  static constexpr char kKey = 0;
};

}  // namespace engine
