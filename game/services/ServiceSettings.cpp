// ServiceSettings: one group per service, each checked whole, so a bad id
// turns off its own service and no other.
#include "game/services/ServiceSettings.h"

#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/SceneFile.h"
#include "game/maps/MapTable.h"
#include "sdk/ads/AdService.h"
#include "sdk/games/ServerUrl.h"

namespace game {

namespace {

using Json = nlohmann::json;
using Problems = std::vector<std::string>;

// The text under group.key, or null (with a problem line) when missing or not text.
const std::string* text(const Json& root, const char* group, const char* key, Problems& problems) {
  // The name used in problem lines: "ads.bannerUnitId" inside a group, the bare key at the top
  // level.
  const std::string name = group ? std::string(group) + "." + key : key;
  const Json* node = &root;
  if (group) {
    auto g = root.find(group);
    // A group that is absent or not an object leaves node null, which is then reported as the key
    // missing.
    node = g != root.end() && g->is_object() ? &*g : nullptr;
  }
  // With a null node the iterator is only a placeholder; the test below checks node first, so it
  // is never compared with the end of another object.
  auto it = node ? node->find(key) : root.end();
  if (!node || it == node->end()) {
    problems.push_back("settings: " + name + " is missing");
    return nullptr;
  }
  if (!it->is_string()) {
    problems.push_back("settings: " + name + " is not text");
    return nullptr;
  }
  // This points into root, so it holds only while root lives unchanged; the callers copy the text
  // out.
  return it->get_ptr<const std::string*>();
}

// Hands ok back so that a caller can report and fold the result into its own flag in one
// expression.
bool check(bool ok, const std::string& name, const char* form, Problems& problems) {
  if (!ok) problems.push_back("settings: " + name + " is malformed (expected " + form + ")");
  return ok;
}

std::optional<AdUnits> readAds(const Json& root, Problems& problems) {
  AdUnits units;
  bool ok = true;
  const std::pair<const char*, std::string*> keys[] = {{"bannerUnitId", &units.bannerUnitId},
                                                       {"interstitialUnitId", &units.interstitialUnitId},
                                                       {"rewardedVideoUnitId", &units.rewardedVideoUnitId}};
  for (const auto& [key, into] : keys) {
    const std::string* v = text(root, "ads", key, problems);
    // The running ok stands last on purpose: put first, it would skip the check after one failure,
    // and later bad ids would get no line. A null v needs no check, as text has already reported
    // it.
    ok = v && check(ads::AdService::isAdUnitId(*v), std::string("ads.") + key,
                    "the network prefix, 16 digits, a slash and 10 digits", problems) && ok;
    // Even a malformed id is stored here, but units leaves this function only when every check has
    // passed.
    if (v) *into = *v;
  }
  const std::string* device = text(root, "ads", "testDeviceId", problems);
  ok = device && check(ads::AdService::isTestDeviceId(*device), "ads.testDeviceId", "32 upper-case hex digits",
                       problems) && ok;
  if (device) units.testDeviceId = *device;
  // One publisher: the units differ only after the slash.
  const auto publisher = [](const std::string& id) { return id.substr(0, id.find('/')); };
  // Compared only once all ids are well formed, so each has its slash: "X/1" and "X/2" both give
  // "X" and agree.
  if (ok && (publisher(units.interstitialUnitId) != publisher(units.bannerUnitId) ||
             publisher(units.rewardedVideoUnitId) != publisher(units.bannerUnitId)))
    ok = check(false, "ads.interstitialUnitId/rewardedVideoUnitId", "the banner unit's publisher number", problems);
  if (!ok) return std::nullopt;
  return units;
}

// The achievements of the map rows in map order, then the leaderboard.
bool readGames(const Json& root, GamesIds& into, Problems& problems) {
  bool ok = true;
  // Filled on the side and moved over only when every id is good, so one bad id leaves the
  // caller's ids untouched.
  GamesIds read;
  auto take = [&](const char* key, std::string& value) {
    const std::string* v = text(root, "gamesService", key, problems);
    ok = v && check(GamesIds::wellFormed(*v), std::string("gamesService.") + key,
                    "18 letters, digits or underscores", problems) && ok;
    if (v) value = *v;
  };
  // A row without an achievement setting is skipped and its slot stays empty; map 3 fills index 2.
  for (int map = 1; map <= MapTable::kMaps; ++map)
    if (const char* key = MapTable::at(map).achievementSetting)
      take(key, read.achievements[static_cast<std::size_t>(map - 1)]);
  take(GamesIds::kLeaderboardSetting, read.leaderboard);
  if (ok) into = std::move(read);
  return ok;
}

std::optional<std::string> readStoreId(const Json& root, std::string& asWritten, Problems& problems) {
  const std::string* v = text(root, nullptr, "storeApplicationId", problems);
  if (!v) return std::nullopt;
  // Kept before the check, so the text is still available when the id is refused.
  asWritten = *v;
  bool plain = !v->empty();
  // The cast matters: isalnum is undefined for a negative char, which a byte outside ASCII can be.
  for (char c : *v)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_') plain = false;
  if (!check(plain, "storeApplicationId", "letters, digits, dots and underscores", problems)) return std::nullopt;
  return *v;
}

// Optional: absent or empty, the game plays alone.
std::string readServer(const Json& root, Problems& problems) {
  auto it = root.find("gamesServer");
  if (it == root.end() || (it->is_string() && it->get_ref<const std::string&>().empty())) return {};
  games::ServerUrl url;
  // This stands in the problem line when the value is not a string, since parse is then not
  // called.
  std::string expected = "text";
  if (it->is_string() && games::ServerUrl::parse(it->get<std::string>(), url, expected)) return url.base();
  problems.push_back("settings: gamesServer is malformed (expected " + expected + ")");
  return {};
}

}  // namespace

ServiceSettings ServiceSettings::read(const std::filesystem::path& file, std::vector<std::string>& problems) {
  ServiceSettings out;
  // Read as a scene file is: a folder, a FIFO or a huge file is refused.
  std::string bytes, why;
  if (!engine::SceneFile::read(file.parent_path(), file, bytes, why)) {
    // Only the five letters of "scene" are replaced, giving "settings file". The new text no
    // longer matches the search, so the loop ends.
    for (auto at = why.find("scene file"); at != std::string::npos; at = why.find("scene file", at))
      why.replace(at, 5, "settings");
    problems.push_back("settings: " + file.string() + " cannot be read: " + why);
    return out;
  }
  // The false turns exceptions off: broken JSON comes back as a discarded value, tested next.
  Json root = Json::parse(bytes, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    problems.push_back("settings: " + file.string() + " is not a JSON object");
    return out;
  }
  // The caller's list may already hold lines. With 2 there and 3 added here, only indexes 2 to 4
  // get the file name.
  const std::size_t before = problems.size();
  out.ads = readAds(root, problems);
  out.gamesService = readGames(root, out.games, problems);
  out.gamesServer = readServer(root, problems);
  out.storeApplicationId = readStoreId(root, out.storeApplicationIdAsWritten, problems);
  // Each field's line names the file too, so a fix knows where to look.
  for (std::size_t i = before; i < problems.size(); ++i) problems[i] += " in " + file.string();
  return out;
}

}  // namespace game
