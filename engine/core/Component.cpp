// Component: the accessors that need the full GameObject and Scene types.
// Kept out of the header so Component.h need not include either.
#include "engine/core/Component.h"

#include "engine/core/ClassInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }
Engine& Component::engine() const { return owner_->scene().engine(); }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

std::string Component::className() const { return info_ ? info_->name() : std::string("?"); }

}  // namespace engine
