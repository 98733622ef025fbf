#pragma once
// The 2048 page: swipes and the arrow keys play moves, the undo button sells one step back for a
// ticket, and the page shows the score and the best. It has no configuration panel: it starts
// its game itself, resuming the saved position when there is one. The game saves the position
// after every move and deletes it when the game ends.
//
// An arrow key is taken by the swipe area when it is shown; the page plays it only when the
// swipe area did not, so one press is one move.
#include <cstdint>

#include "client/components/score_end_game_overlay.h"
#include "client/pages/templates/game_page.h"
#include "engine/core/task.h"
#include "engine/render/style_box.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/util/directions.h"
#include "game/g_2048/g_2048.h"
#include "game/g_2048/g_2048_board.h"
#include "global/gui/swipe_controller.h"

namespace app {

class G2048Page : public GamePage {
 public:
  static constexpr const char* PATH = "client/pages/home/g_2048/g_2048_page";
  static constexpr const char* GAME_NAME = "g_2048";

  G2048Page();
  ~G2048Page() override;

  // --- components ---
  G2048* _game = nullptr;
  G2048Board* _board = nullptr;
  SwipeController* _swipe_controller = nullptr;
  engine::Label* _score_label = nullptr;
  engine::Label* _highscore_label = nullptr;
  engine::Button* _undo_button = nullptr;

  // A swipe or an arrow key.
  void play(engine::Direction direction);
  // The undo button: one ticket (none while unlimited), or the out-of-ticket offer.
  void undo();

  void _ready() override;
  void _unhandled_input(engine::InputEvent& event) override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 protected:
  void _on_game_state_changed(Game::State from, Game::State to) override;
  engine::Task<> _on_stopping(engine::Dictionary data) override;
  engine::Task<> _on_restarting(engine::Dictionary data) override;

 private:
  engine::Task<> _start_async();
  engine::Task<> _play_async(engine::Direction direction);
  engine::Task<> _undo_async();
  void _show_score(int64_t score);
  void _show_highscore();
  void _update_undo();

  engine::Ref<engine::StyleBoxFlat> _box_style;
  engine::PanelContainer* _score_box = nullptr;
  engine::PanelContainer* _highscore_box = nullptr;
  engine::Label* _score_caption = nullptr;
  engine::Label* _highscore_caption = nullptr;
  // Moves and undos under way: undo comes back only when the last of them has finished.
  int _busy = 0;
};

}  // namespace app
