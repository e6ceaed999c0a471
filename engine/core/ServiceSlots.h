// ServiceSlots: one object per type that the module above the engine keeps
// with an engine (its settings, its caches), made on first use and gone with
// the engine, so nothing of a run outlives it. The engine never looks inside.
#pragma once

#include <memory>
#include <vector>

namespace engine {

class ServiceSlots {
 public:
  // The engine's T, default-made on first use.
  template <class T>
  T& get() {
    const void* type = &kKey<T>;
    // A handful of types, asked for by every ball every frame: a walk over
    // addresses, not a hash or a type name comparison.
    for (const Slot& s : slots_)
      if (s.type == type) return *static_cast<T*>(s.value.get());
    std::shared_ptr<T> made = std::make_shared<T>();
    T& ref = *made;
    slots_.push_back({type, std::move(made)});
    return ref;
  }

 private:
  // One address per type: the key of its slot.
  template <class T>
  static constexpr char kKey = 0;

  struct Slot {
    const void* type;
    std::shared_ptr<void> value;  // keeps T's own deleter
  };
  std::vector<Slot> slots_;
};

}  // namespace engine
