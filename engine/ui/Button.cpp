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
  engine().playPressSound();  // before the handler: a press that switches sound off is still heard
  h->call(*onClick.target);
  return true;
}

}  // namespace engine
