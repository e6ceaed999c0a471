// EngineClasses: the names scene files use for engine components.
// The game's own classes are registered by game/GameClasses, not here.
#include "engine/EngineClasses.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/Registry.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {

// Binds each component type to the string a scene file has to spell. The two are independent: a
// C++ class can be renamed freely, but changing its string breaks the scene files that use it. A
// new engine component needs its own line here, and its full header above, since the template call
// works on the type itself. Registration has to come before a scene naming these components is
// loaded.
void registerEngineClasses(Registry& r) {
  r.declare<Camera>("Camera");
  r.declare<MeshRenderer>("MeshRenderer");
  r.declare<ParticleSystem>("ParticleSystem");
  r.declare<RigidBody>("RigidBody");
  r.declare<SphereCollider>("SphereCollider");
  r.declare<BoxCollider>("BoxCollider");
  r.declare<AudioSource>("AudioSource");
  r.declare<Canvas>("Canvas");
  r.declare<RectTransform>("RectTransform");
  r.declare<Image>("Image");
  r.declare<Text>("Text");
  r.declare<Button>("Button");
  r.declare<InputField>("InputField");
  r.declare<Slider>("Slider");
}

}  // namespace engine
