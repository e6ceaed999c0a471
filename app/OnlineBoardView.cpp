// OnlineBoardView: two columns, the top ten on the left, the player and its
// neighbours on the right, the name's field and button below them; the
// widgets are named so a script can read, type and press them.
#include "app/OnlineBoardView.h"

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "app/OverlayWidgets.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "sdk/games/BoardView.h"
#include "sdk/games/DisplayName.h"

namespace app {

namespace {

using namespace overlay;
using engine::Color;
using engine::GameObject;

const Color kWhite{1, 1, 1, 1};
const Color kMuted{0.7f, 0.75f, 0.85f, 1};
const Color kGold{1.0f, 0.85f, 0.3f, 1};
const Color kAlert{1.0f, 0.55f, 0.45f, 1};
constexpr float kRowStep = 36.0f;
constexpr float kTopRow = 130.0f;  // below the title, the time and the player's line
// build() makes this many labels and refresh() fills the same number, so both must keep using this
// constant.
constexpr int kNearRows = 5;

// Looks the label up by name in the current scene on each call, so no pointer is kept that a scene
// change could leave dangling. Null when the object or its Text is missing.
engine::Text* textOf(engine::Engine& engine, const std::string& name) {
  GameObject* o = engine.scene().find(name);
  return o ? o->getComponent<engine::Text>() : nullptr;
}

// A missing label is skipped silently. Colour is written with every text, so a row that was gold
// for the player turns white again when someone else takes it.
void setText(engine::Engine& engine, const std::string& name, const std::string& content, Color color = kWhite) {
  if (engine::Text* t = textOf(engine, name)) {
    t->content = content;
    t->color = color;
  }
}

// Rank 3 with a total of 120 reads "3.", the shown name, then "120".
std::string rowText(const games::BoardView::Row& row) {
  return std::to_string(row.rank) + ".  " + games::DisplayName::shown(row.name) + "   " + std::to_string(row.total);
}

// "13:34 UTC, 4 Jan": the same for every player wherever the board is read.
std::string whenText(std::int64_t at) {
  const std::time_t t = static_cast<std::time_t>(at);
  std::tm utc{};
  // The _r form fills the local struct instead of the buffer gmtime shares between callers.
  gmtime_r(&t, &utc);
  char out[40];
  std::strftime(out, sizeof out, "%H:%M UTC, %d %b %Y", &utc);
  return out;
}

}  // namespace

const char* const OnlineBoardView::kNameField = "GamesLeaderboardNameField";

// Makes the widgets once, with blank texts where refresh() later writes. The two meet only through
// the widget names, so a name changed here must change there too.
void OnlineBoardView::build(engine::Engine& engine, GameObject& root) {
  label(engine, &root, "GamesLeaderboardStatus", engine::Anchor::Top, {0, -135, 0}, "", 26, kMuted);
  label(engine, &root, "GamesLeaderboardBest", engine::Anchor::Top, {0, -175, 0}, "", 32, kGold);
  // Names count from 1 while the first row sits at kTopRow, hence i - 1. Row 1 is at y 130, row 2
  // at 94 and row 10 at -194.
  for (int i = 1; i <= static_cast<int>(games::BoardView::kTop); ++i)
    label(engine, &root, "GamesLeaderboardEntry" + std::to_string(i), engine::Anchor::Center,
          {-300, kTopRow - kRowStep * static_cast<float>(i - 1), 0}, "", 28, kWhite, 520.0f);
  label(engine, &root, "GamesLeaderboardNearTitle", engine::Anchor::Center, {300, kTopRow, 0}, "AROUND YOU", 28, kMuted,
        520.0f);
  // The title takes the first row's height, so these start one step lower: the first neighbour is
  // at 94, level with the second entry on the left, and the fifth at -50.
  for (int i = 1; i <= kNearRows; ++i)
    label(engine, &root, "GamesLeaderboardNear" + std::to_string(i), engine::Anchor::Center,
          {300, kTopRow - kRowStep * static_cast<float>(i), 0}, "", 28, kWhite, 520.0f);
  GameObject& field = widget(engine, &root, kNameField, engine::Anchor::Bottom, {-90, 70, 0}, {420, 56, 0});
  panel(engine, field, {0.95f, 0.95f, 0.97f, 1}, true, 10.0f);
  auto& input = add<engine::InputField>(engine, field, "InputField");
  input.placeholder = "New name";
  input.maxLength = games::DisplayName::kMaxChars + 4;  // room for the spaces trimmed off
  input.fontSize = 28;
  GameObject& rename = widget(engine, &root, "GamesLeaderboardRename", engine::Anchor::Bottom, {220, 70, 0}, {180, 56, 0});
  auto& button = add<engine::Button>(engine, rename, "Button");
  button.label = "Rename";
  button.labelSize = 28;
  // The target is looked up here, once, so the root must already carry its SdkOverlay component
  // when build() runs.
  button.onClick = {root.findComponent("SdkOverlay"), "OnRenameLeaderboard"};
  panel(engine, rename, {0.25f, 0.55f, 0.9f, 1}, false, 10.0f);
  // The field refers to the button by address, so the button has to exist first.
  input.submitButton = &button;
  label(engine, &root, "GamesLeaderboardNameStatus", engine::Anchor::Bottom, {0, 125, 0}, "", 24, kAlert);
}

// Rewrites every changing text from the board, so it can be called again with any newer state;
// rows the board no longer fills are blanked.
void OnlineBoardView::refresh(engine::Engine& engine, const games::BoardView& board) {
  std::string status = board.asOf ? "Board of " + whenText(board.asOf) : std::string("Loading the board...");
  // Offline replaces either text above. An asOf of zero means no board has been received, which
  // gives four cases: dated or loading while online, last board or none while offline.
  if (board.offline) status = board.asOf ? "offline - last board, " + whenText(board.asOf) : "offline - no board yet";
  setText(engine, "GamesLeaderboardStatus", status, board.offline ? kAlert : kMuted);
  const std::string name = board.name.empty() ? std::string("You") : games::DisplayName::shown(board.name);
  // The rank decides whether the player counts as on the board; a rank without a total shows 0
  // coins.
  setText(engine, "GamesLeaderboardBest",
          board.rank ? name + ":  #" + std::to_string(*board.rank) + "   " + std::to_string(board.total.value_or(0)) + " coins"
                     : name + ":  not on the board yet",
          kGold);
  for (std::size_t i = 0; i < games::BoardView::kTop; ++i) {
    // Tested before the row is indexed, since the board may hold fewer rows than there are labels.
    const bool has = i < board.top.size();
    setText(engine, "GamesLeaderboardEntry" + std::to_string(i + 1), has ? rowText(board.top[i]) : "",
            has && board.top[i].player ? kGold : kWhite);
  }
  // The server sends the neighbours; the player stands among them.
  std::vector<games::BoardView::Row> near = board.around;
  if (board.rank) {
    games::BoardView::Row me{*board.rank, {}, board.name, board.total.value_or(0), true};
    // Finds the first neighbour ranked below the player, which relies on the rows being in rank
    // order. With ranks 4, 5, 7 and 8 and the player at 6, the row goes in before 7; if no rank is
    // greater, it goes last.
    auto at = std::find_if(near.begin(), near.end(), [&](const auto& r) { return r.rank > me.rank; });
    // Skipped when a neighbour is already marked as the player, who would otherwise appear twice.
    if (std::none_of(near.begin(), near.end(), [](const auto& r) { return r.player; })) near.insert(at, me);
  }
  // Only the first five rows have labels. Two neighbours on each side plus the player fill them
  // exactly; any further rows are not shown.
  for (std::size_t i = 0; i < static_cast<std::size_t>(kNearRows); ++i) {
    const bool has = i < near.size();
    setText(engine, "GamesLeaderboardNear" + std::to_string(i + 1), has ? rowText(near[i]) : "",
            has && near[i].player ? kGold : kWhite);
  }
  // Written on every refresh, so an empty nameStatus clears the previous message.
  setText(engine, "GamesLeaderboardNameStatus", board.nameStatus, kAlert);
}

}  // namespace app
