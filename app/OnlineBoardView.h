// OnlineBoardView: the leaderboard screen's content when the board is an
// online server's: the top ten, the player's rank and total with the
// entries around it, the board's time (and "offline" when it is the last
// one kept), and the display name with its field and button to change it.
#pragma once

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace games {
struct BoardView;
}

namespace app {

class OnlineBoardView {
 public:
  // The widgets under `root` (the screen's canvas), once.
  static void build(engine::Engine& engine, engine::GameObject& root);
  // Every frame: the texts from `board`. Names go through DisplayName::shown.
  static void refresh(engine::Engine& engine, const games::BoardView& board);
  // The text typed into the name field ("" when there is none).
  static const char* const kNameField;
};

}  // namespace app
