// Url: SDL's URL opener.
// A refusal carries SDL's reason, so the caller can log why a link did not open.
#include "engine/platform/Url.h"

#include <SDL.h>

namespace engine {

bool openUrl(const std::string& url, std::string& error) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  error = SDL_GetError();
  return false;
}

}  // namespace engine
