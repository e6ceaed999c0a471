// Button: handler dispatch through the registry.
// The handler runs in a HookScope, as hooks do, so the scene knows it is in use.
#include "engine/ui/Button.h"

#include "engine/core/ClassInfo.h"
#include "engine/core/Engine.h"

namespace engine {

bool Button::press() {
  if (!pressable() || !onClick.target || !onClick.target->classInfo()) return false;
  const HandlerInfo* h = onClick.target->classInfo()->handler(onClick.handler);
  if (!h) return false;
  Engine::HookScope hooks(engine());
  h->call(*onClick.target);
  // After the handler, so the press of the sound switch is heard (and told)
  // at the volume it chose: both reach the mixer in the same audio buffer.
  engine().playPressSound();
  return true;
}

}  // namespace engine
