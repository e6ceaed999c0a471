// Screen: orientation names as the command line spells them.
#include "engine/core/Screen.h"

namespace engine {

const char* Screen::name(Orientation o) {
  switch (o) {
    case Orientation::LandscapeLeft: return "landscape-left";
    case Orientation::LandscapeRight: return "landscape-right";
    case Orientation::Portrait: return "portrait";
  }
  return "landscape-left";
}

bool Screen::parse(const std::string& text, Orientation& out) {
  for (Orientation o : {Orientation::LandscapeLeft, Orientation::LandscapeRight, Orientation::Portrait})
    if (text == name(o)) {
      out = o;
      return true;
    }
  return false;
}

}  // namespace engine
