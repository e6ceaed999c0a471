// Button: handler dispatch through the registry.
// The handler runs in a HookScope, as hooks do, so the scene knows it is in use.
#include "engine/ui/Button.h"

#include "engine/core/ClassInfo.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {
bool call(Engine& engine, const HandlerRef& ref) {
  if (!ref.target || !ref.target->classInfo()) return false;
  const HandlerInfo* h = ref.target->classInfo()->handler(ref.handler);
  if (!h) return false;
  Engine::HookScope hooks(engine);
  h->call(*ref.target);
  return true;
}
}  // namespace

bool Button::refuse() {
  if (interactable || !isActiveAndEnabled()) return false;
  return call(engine(), onRefused);
}

bool Button::press() {
  if (!pressable() || !call(engine(), onClick)) return false;
  // After the handler, so the press of the sound switch is heard (and told)
  // at the volume it chose: both reach the mixer in the same audio buffer.
  engine().playPressSound();
  return true;
}

}  // namespace engine
