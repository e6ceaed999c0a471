// EngineClasses: registers the engine's own components (cameras, renderers,
// physics, audio, widgets) so scene files can name them.
#pragma once

namespace engine {

class Registry;
void registerEngineClasses(Registry& registry);

}  // namespace engine
