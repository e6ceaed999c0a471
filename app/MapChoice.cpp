// MapChoice: names are matched without regard to case, so `--map Hill` and
// `--map hill` agree; a number is the map number the store keeps.
#include "app/MapChoice.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace app {

namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  // The lambda takes unsigned char because tolower is undefined for negative values, which a plain
  // char of a non-ASCII name can have.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

const MapChoice::Map* MapChoice::byNumber(int number) const {
  for (const Map& m : maps_)
    if (m.number == number) return &m;
  return nullptr;
}

const MapChoice::Map* MapChoice::find(std::string_view text) const {
  int number = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  // Only a text that is a number to its last character counts as one, and then no name is tried,
  // even if no map has that number. "2nd" stops at the "n" and is looked up as a name.
  if (!text.empty() && ec == std::errc() && end == text.data() + text.size()) return byNumber(number);
  const std::string wanted = lower(text);
  for (const Map& m : maps_)
    if (lower(m.name) == wanted) return &m;
  return nullptr;
}

std::string MapChoice::list() const {
  std::string out;
  for (const Map& m : maps_) {
    out += std::to_string(m.number) + " " + m.name + " scene " + std::to_string(m.scene);
    // An `opens` of 0, or any number no map carries, finds nothing and is listed as opening
    // nothing.
    const Map* next = byNumber(m.opens);
    out += next ? ", a win opens " + std::to_string(next->number) + " " + next->name : ", a win opens nothing";
    out += m.listed ? ", in the map list\n" : ", not in the map list\n";
  }
  return out;
}

std::string MapChoice::spoken() const {
  std::string out;
  for (std::size_t i = 0; i < maps_.size(); ++i) {
    // The last entry gets " or ", the others a comma: three maps read "1 a, 2 b or 3 c", and a
    // single map has no separator.
    if (i > 0) out += i + 1 == maps_.size() ? " or " : ", ";
    out += std::to_string(maps_[i].number) + " " + lower(maps_[i].name);
  }
  return out;
}

// Several maps may share one scene, so all their names are joined.
std::string MapChoice::sceneOwners(int scene) const {
  std::string out;
  for (const Map& m : maps_)
    if (m.scene == scene) out += (out.empty() ? "" : " and ") + std::to_string(m.number) + " " + m.name;
  return out;
}

std::string MapChoice::disagreement(int scene, int storedMap) const {
  const std::string owners = sceneOwners(scene);
  if (owners.empty()) return {};
  const Map* stored = byNumber(storedMap);
  // Comparing scenes rather than map numbers keeps maps that share a scene from warning. If scene
  // 3 belongs to map 2 and the stored map 1 loads scene 5, the text below is built.
  if (stored && stored->scene == scene) return {};
  const std::string head = "--scene " + std::to_string(scene) + " is the scene of " + owners + ", but ";
  if (!stored)
    return head + "the stored map (" + key_ + ") is " + std::to_string(storedMap) +
           ", no map: the scene plays without one; --map NAME sets both";
  return head + "the stored map (" + key_ + ") is " + std::to_string(stored->number) + " " + stored->name +
         ", whose scene is " + std::to_string(stored->scene) + ": " + stored->name + "'s set-up plays in another scene; " +
         "--map " + lower(stored->name) + " sets both";
}

}  // namespace app
