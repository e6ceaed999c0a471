// Menu: handlers of the menu scene's buttons. Widgets are looked up by name
// each time; a missing one is logged and skipped.
#include "game/menu/Menu.h"

#include <array>
#include <cctype>
#include <string_view>

#include "engine/ui/Button.h"
#include "engine/core/Engine.h"
#include "engine/core/Printable.h"
#include "engine/ui/Image.h"
#include "engine/store/PrefStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/menu/AgeGate.h"
#include "game/menu/MapList.h"
#include "game/menu/MenuDialogs.h"
#include "game/menu/MenuStartUp.h"
#include "game/menu/StoreLink.h"
#include "game/services/Leaderboard.h"
#include "game/services/GameSettings.h"
#include "game/state/PrefKeys.h"

namespace game {

using engine::Button;
using engine::Image;
using engine::Text;

namespace {

// A widget the scene lacks is logged by the lookup and skipped.
template <class T>
void enable(const game::SceneLookup& find, const char* name, bool on) {
  if (T* widget = find.get<T>(name)) widget->setEnabled(on);
}

}  // namespace

void Menu::describe(engine::ClassBuilder<Menu>& b) {
  b.field("orangeColor", &Menu::orangeColor);
  // One button handler per map row, under the name the levels dialog binds.
  for (int map = 1; map <= MapTable::kMaps; ++map)
    b.handler(MapTable::at(map).handlers.menu, [map](Menu& menu) { menu.choose(map); });
  // A tap on a locked map's button, named after it ("OnLockedRoadClick").
  static const std::array<std::string, MapTable::kMaps + 1> locked = [] {
    // One slot more than there are maps, so a map number is the index; slot 0 stays empty. The
    // array is static so that the c_str pointers handed out below outlive this call.
    std::array<std::string, MapTable::kMaps + 1> names;
    for (int map = 1; map <= MapTable::kMaps; ++map)
      names[static_cast<std::size_t>(map)] = std::string("OnLocked") + MapTable::at(map).name + "Click";
    return names;
  }();
  // Registered for each row, even one that has no lock: the name alone decides, so map 2 gets
  // "OnLockedRoadClick".
  for (int map = 1; map <= MapTable::kMaps; ++map)
    b.handler(locked[static_cast<std::size_t>(map)].c_str(), [map](Menu& menu) { menu.refuseLocked(map); });
  b.handler("HighLightCurrentMap", &Menu::HighLightCurrentMap)
      .handler("ShowLevels", &Menu::ShowLevels)
      .handler("HideLevels", &Menu::HideLevels)
      .handler("OnPlayClick", &Menu::OnPlayClick)
      .handler("OnSoundClick", &Menu::OnSoundClick)
      .handler("OnExitYesClick", &Menu::OnExitYesClick)
      .handler("OnRateYesClick", &Menu::OnRateYesClick)
      .handler("OnLeaderboardClick", &Menu::OnLeaderboardClick)
      .handler("OnLoginClick", &Menu::OnLoginClick)
      .handler("OnClickPlusYear", &Menu::OnClickPlusYear)
      .handler("OnClickMinusYear", &Menu::OnClickMinusYear)
      .handler("OnClickConfirmYear", &Menu::OnClickConfirmYear)
      .handler("OnClickEuConsentYes", &Menu::OnClickEuConsentYes)
      .handler("OnClickEuConsentNo", &Menu::OnClickEuConsentNo);
  // The show and hide handler of every dialog row, under the names its buttons bind.
  for (const MenuDialog& d : kMenuDialogs) {
    // The row is captured by reference, not copied: blocked and ShowDialog tell dialogs apart by
    // address, and a copy would match none.
    b.handler(d.dialog.showHandler(), [&d](Menu& menu) { menu.ShowDialog(d); });
    b.handler(d.dialog.hideHandler(), [&d](Menu& menu) { menu.HideDialog(d); });
  }
}

void Menu::setText(const game::SceneLookup& find, const char* name, const std::string& content) {
  if (Text* text = find.get<Text>(name)) text->content = content;
}

// From here on AgeGate and others reach this menu through MenuScreens::of.
void Menu::onCreate() { MenuScreens::set(scene(), this); }

void Menu::onRemove() {
  // Clears the entry if it still points here, so a menu registered since then keeps its place.
  if (MenuScreens::of(scene()) == this) MenuScreens::set(scene(), nullptr);
}

void Menu::onStart() {
  setText(lookup("onStart"), "OverallScore", std::to_string(engine().store().getInt(prefs::kCoinBalance)));
}

void Menu::onUpdate() {
  if (engine().input().keyDown(engine::Key::Escape)) ShowDialog(dialogs::kExit);
  // The sign-in answer comes before the queue: it may close the login dialog, and a waiting dialog
  // can then open in the same update.
  if (signIn_) takeSignInAnswer();
  if (!waiting_.empty()) showWaiting();
}

// The setting flips even when the service is missing; just the sprite change is skipped.
void Menu::OnSoundClick() {
  auto* resources = service<MenuStartUp>("OnSoundClick");
  if (engine().store().getInt(prefs::kSoundEnabled) != 0) {
    engine().store().setInt(prefs::kSoundEnabled, 0);
    if (resources) resources->ActivateSoundOffSprite();
  } else {
    engine().store().setInt(prefs::kSoundEnabled, 1);
    if (resources) resources->ActivateSoundOnSprite();
  }
}

// Choosing a map loads nothing: OnPlayClick reads the stored number later.
void Menu::choose(int map) {
  engine().store().setInt(prefs::kCurrentMap, map);
  HighLightCurrentMap();
}

// The chosen map's button turns orange and the others white. With 0 stored, or 5 (no button), none
// is orange.
void Menu::HighLightCurrentMap() {
  const game::SceneLookup find = lookup("HighLightCurrentMap");
  for (const MapEntry& m : kMapList) {
    int current = engine().store().getInt(prefs::kCurrentMap);
    if (Image* image = find.get<Image>(m.button)) image->color = current == m.map ? orangeColor : engine::Color{1, 1, 1, 1};
  }
}

void Menu::setButton(const game::SceneLookup& find, const char* name, bool on) {
  enable<Image>(find, name, on);
  enable<Button>(find, name, on);
}

// A null dialog stands for the levels dialog in blocked, isOpen and the queue. CheckLevels runs
// last and settles what the loop leaves open: lock images, whether buttons react, and picture
// shading.
void Menu::ShowLevels() {
  if (blocked(nullptr)) return;
  const game::SceneLookup find = lookup("ShowLevels");
  enable<Image>(find, "LevelsDim", true);
  enable<Image>(find, "LevelsDialog", true);
  enable<Text>(find, "LevelsTitle", true);
  for (const MapEntry& m : kMapList) {
    setButton(find, m.button, true);
    enable<Image>(find, m.picture, true);
    enable<Text>(find, m.label, true);
    setText(find, m.record, recordLine(m));
    enable<Text>(find, m.record, true);
  }
  setButton(find, "BackLevelsButton", true);
  HighLightCurrentMap();
  CheckLevels();
}

std::string Menu::recordLine(const MapEntry& m) const {
  const engine::PrefStore& store = engine().store();
  const int coins = store.getInt(m.records.score);
  const int seconds = store.getInt(m.records.time);
  // One non-zero best is enough: 12 coins and 0 seconds reads "12 coins, 0 s".
  if (coins != 0 || seconds != 0) return std::to_string(coins) + " coins, " + std::to_string(seconds) + " s";
  // Bests are kept from given-up games only: a map only ever won has none, but it is cleared.
  const Unlock* next = MapTable::unlock(m.map);
  return next && store.getInt(next->key) == 1 ? "cleared" : "not played yet";
}

void Menu::CheckLevels() {
  const game::SceneLookup find = lookup("CheckLevels");
  for (const MapEntry& m : kMapList) {
    // This also keeps a null lock image name from the lookup: rowsAreWhole ties a missing lock
    // image to a missing unlock key for each map with a button.
    if (!m.unlockKey) continue;
    bool unlocked = engine().store().getInt(m.unlockKey) == 1;
    enable<Image>(find, m.lockImage, !unlocked);
    if (Button* button = find.get<Button>(m.button)) button->interactable = unlocked;
    // A locked map's picture is shaded, so its lock reads over it.
    if (Image* picture = find.get<Image>(m.picture))
      picture->color = unlocked ? engine::Color{1, 1, 1, 1} : engine::Color{0.42f, 0.45f, 0.5f, 1};
  }
}

// Searches the chain backwards for the map whose win opens this one: for 3 it finds Road and gives
// "WIN ROAD TO UNLOCK". Maps 1 and 5 are opened by none and give an empty text.
std::string Menu::unlockHint(int map) {
  for (int won = 1; won <= MapTable::kMaps; ++won)
    if (MapTable::at(won).opens == map) {
      std::string name = MapTable::at(won).name;
      for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      return "WIN " + name + " TO UNLOCK";
    }
  return "";
}

void Menu::refuseLocked(int map) {
  const game::SceneLookup find = lookup("refuseLocked");
  // Read once, so the widgets shake in step.
  const float now = engine().clock().now();
  for (const MapEntry& m : kMapList) {
    if (m.map != map) continue;
    for (const char* name : {m.button, m.lockImage, m.picture, m.label})
      if (auto* rt = find.get<engine::RectTransform>(name)) rt->shake.begin(now);
    // The hint takes the place of the record line until ShowLevels writes that line again.
    setText(find, m.record, unlockHint(map));
  }
}

void Menu::HideLevels() {
  const game::SceneLookup find = lookup("HideLevels");
  enable<Image>(find, "LevelsDim", false);
  enable<Image>(find, "LevelsDialog", false);
  enable<Text>(find, "LevelsTitle", false);
  for (const MapEntry& m : kMapList) {
    setButton(find, m.button, false);
    enable<Image>(find, m.picture, false);
    enable<Text>(find, m.label, false);
    enable<Text>(find, m.record, false);
  }
  setButton(find, "BackLevelsButton", false);
  // Lock images of open maps are already off, and switching them off again does no harm; the test
  // skips Biohazard, which has none.
  for (const MapEntry& m : kMapList)
    if (m.lockImage) enable<Image>(find, m.lockImage, false);
  engine().store().setInt(prefs::kReopenMapList, 0);
}

void Menu::OnPlayClick() {
  int map = engine().store().getInt(prefs::kCurrentMap);
  engine().store().getInt(prefs::kPlayClicked);
  engine().store().setInt(prefs::kPlayClicked, 1);
  // With no map chosen the number is 0, sceneOfMap gives -1 and nothing loads. Map 6 loads scene
  // 5, which Rock shares, so the scene index does not identify the map.
  if (int scene = sceneOfMap(map); scene >= 0) engine().loadScene(scene);
}

// Whether a dialog is open is read from its dim image, not from a separate flag, so showing and
// hiding the widgets is all it takes to change the answer.
bool Menu::isOpen(const MenuDialog* d) const {
  // The dim is the first widget of every dialog; a scene without it counts the dialog shut.
  const char* dim = d ? d->dialog.steps().front().object : "LevelsDim";
  engine::GameObject* object = scene().find(dim);
  const Image* image = object ? object->getComponent<Image>() : nullptr;
  return image && image->enabled();
}

// A dialog marked ofAny may open over anything. Otherwise an open levels dialog blocks it, and so
// does any other open dialog except the one whose show handler front.of names. A dialog does not
// block itself.
bool Menu::blocked(const MenuDialog* d) const {
  if (d && d->front.ofAny) return false;
  if (d != nullptr && isOpen(nullptr)) return true;
  for (const MenuDialog& open : kMenuDialogs) {
    if (&open == d || !isOpen(&open)) continue;
    if (!d || !d->front.of || std::string_view(d->front.of) != open.dialog.showHandler()) return true;
  }
  return false;
}

bool Menu::AnyDialogOpen() const {
  if (isOpen(nullptr)) return true;
  for (const MenuDialog& d : kMenuDialogs)
    if (isOpen(&d)) return true;
  return false;
}

// Unlike ShowDialog, which drops a blocked request, this one queues it. The queue holds the row's
// address, so the row must outlive the wait.
void Menu::ShowDialogWhenFree(const MenuDialog& d) {
  if (blocked(&d)) return waiting_.push_back(&d);
  ShowDialog(d);
}

void Menu::ShowLevelsWhenFree() {
  if (blocked(nullptr)) return waiting_.push_back(nullptr);
  ShowLevels();
}

// One a frame: a dialog shown here may itself keep the next one waiting.
void Menu::showWaiting() {
  // Stricter than blocked: everything must be shut, even a dialog the next one could stand in
  // front of. The entry removed below therefore cannot be refused and lost when it is shown.
  if (AnyDialogOpen()) return;
  const MenuDialog* next = waiting_.front();
  waiting_.erase(waiting_.begin());
  if (next) ShowDialog(*next);
  else ShowLevels();
}

void Menu::ShowDialog(const MenuDialog& d) {
  if (blocked(&d)) return;
  const game::SceneLookup find = lookup(d.dialog.showHandler());
  d.dialog.show(find);
  // Clears what an earlier try left behind: its status text and the button OnLoginClick switched
  // off.
  if (&d == &dialogs::kLogin) {
    setText(find, "LoginStatusText", "");
    if (Button* yes = find.get<Button>("LoginYesButton")) yes->interactable = true;
  }
  if (!d.title.object) return;
  std::string title = engine().productName();
  if (d.title.withVersion) title += " v " + engine().productVersion();
  setText(find, d.title.object, title);
}

void Menu::HideDialog(const MenuDialog& d) { d.dialog.hide(lookup(d.dialog.hideHandler())); }

void Menu::OnExitYesClick() { engine().quit(); }

void Menu::OnRateYesClick() {
  const ServiceSettings& settings = GameSettings::of(engine()).services;
  const std::string id = settings.storeApplicationId.value_or("");
  if (std::optional<std::string> link = storeLink(id)) {
    engine().openLink(*link);
  } else {
    // A malformed id was dropped at start-up: name the one in the file.
    const std::string named = settings.storeApplicationId ? id : settings.storeApplicationIdAsWritten;
    engine().warn("store link refused: application id '" + engine::Printable::cut(named) +
                  "' is not a package name");
  }
  // The dialog closes whether or not a link could be opened.
  HideDialog(dialogs::kRate);
}

void Menu::OnLeaderboardClick() {
  // A button that opens a screen: nothing while a dialog is open.
  if (AnyDialogOpen()) return;
  auto* board = service<Leaderboard>("OnLeaderboardClick");
  if (!board) return;
  // Without a sign-in the login dialog comes first; takeSignInAnswer then carries on to the
  // leaderboard.
  if (!board->IsAuthenticated()) return ShowDialog(dialogs::kLogin);
  showLeaderboard(*board);
}

// Both callers get here signed in, which is why the key can be set. The score is handed over
// before the board is opened.
void Menu::showLeaderboard(Leaderboard& board) {
  board.OnAddScoreToLeaderBoard(engine().store().getInt(prefs::kAllTimeScore));
  board.OnShowLeaderBoard();
  engine().store().setInt(prefs::kSignedIn, 1);
}

void Menu::OnLoginClick() {
  auto* board = service<Leaderboard>("OnLoginClick");
  if (!board) return;
  board->LogIn();
  // Fetched after LogIn, so that it belongs to this attempt; onUpdate polls it until an answer
  // arrives.
  signIn_ = board->lastSignIn();
  if (!signIn_) return;  // no games service: nothing will answer
  const game::SceneLookup find = lookup("OnLoginClick");
  setText(find, "LoginStatusText", "SIGNING IN...");
  // One sign-in at a time from the dialog.
  if (Button* yes = find.get<Button>("LoginYesButton")) yes->interactable = false;
}

// Signed in from the login dialog: it closes and the leaderboard opens. A
// failure is told in the dialog, which stays for another try. A dialog the
// player closed before the answer came is left closed.
void Menu::takeSignInAnswer() {
  // 0 means still pending, a negative number failure, a positive one success.
  const int answer = signIn_->load();
  if (answer == 0) return;
  // Dropped before acting on the answer, so the next update does not handle it twice.
  signIn_.reset();
  if (!isOpen(&dialogs::kLogin)) return;
  const game::SceneLookup find = lookup("OnLoginClick");
  if (Button* yes = find.get<Button>("LoginYesButton")) yes->interactable = true;
  if (answer < 0) return setText(find, "LoginStatusText", "SIGN-IN FAILED. TRY AGAIN?");
  // Closed before the leaderboard opens, so the login dialog is not left underneath.
  HideDialog(dialogs::kLogin);
  if (auto* board = service<Leaderboard>("OnLoginClick")) showLeaderboard(*board);
}

void Menu::OnClickPlusYear() { ageDo("OnClickPlusYear", &AgeGate::PlusYear); }
void Menu::OnClickMinusYear() { ageDo("OnClickMinusYear", &AgeGate::MinusYear); }
void Menu::OnClickConfirmYear() { ageDo("OnClickConfirmYear", &AgeGate::ConfirmYear); }
void Menu::OnClickEuConsentYes() { ageDo("OnClickEuConsentYes", &AgeGate::ShowRelevantAds); }
void Menu::OnClickEuConsentNo() { ageDo("OnClickEuConsentNo", &AgeGate::ShowNotRelevantAds); }

// Forwards a menu button to the AgeGate found as a service; if there is none, the click does
// nothing here.
void Menu::ageDo(const char* handler, void (AgeGate::*step)()) {
  if (AgeGate* age = service<AgeGate>(handler)) (age->*step)();
}

}  // namespace game
