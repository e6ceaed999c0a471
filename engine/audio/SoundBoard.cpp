// SoundBoard: the listeners of played clips.
// Listeners run on the main thread, in the frame that played the clip.
#include "engine/audio/SoundBoard.h"

namespace engine {

void SoundBoard::tell(const std::string& clip, float pitch, bool muted) const {
  const Played played{clip, pitch, muted};
  for (const Listener& listener : listeners_) listener(played);
}

}  // namespace engine
