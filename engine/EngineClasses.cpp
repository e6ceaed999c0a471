// EngineClasses: the names scene files use for engine components.
#include "engine/EngineClasses.h"

#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Collider.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/Registry.h"
#include "engine/RigidBody.h"
#include "engine/Slider.h"
#include "engine/Text.h"

namespace engine {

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
