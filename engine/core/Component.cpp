// Component: the accessors that need the full GameObject and Scene types.
// Kept out of the header so Component.h need not include either.
#include "engine/core/Component.h"

#include <atomic>

#include "engine/core/ClassInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }
Engine& Component::engine() const { return owner_->scene().engine(); }

void Component::setEnabled(bool on) {
  if (on && !enabled_ && owner_) owner_->scene().noteActivated();  // it may be due a start
  enabled_ = on;
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

unsigned Component::nextKindBit() {
  static std::atomic<unsigned> next{0};
  return next++ % 64;
}

std::string Component::className() const { return info_ ? info_->name() : std::string("?"); }

}  // namespace engine
