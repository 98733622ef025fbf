#pragma once
// The Tetris page: score and record at the top, the well with its ghost, the preview queue and
// the undo button beside it, and below either the gesture area or (button mode) six buttons.
// The arrow keys play too (Shift turns or drops). Commands reach the game only while it is
// STARTED, so nothing behind the end or configuration panel touches the well. The saved game is
// written at every lock and undo, and deleted when the game stops or restarts.
#include <array>
#include <cstdint>

#include "client/components/score_end_game_overlay.h"
#include "client/pages/home/g_tetris/tetris_config_overlay.h"
#include "client/pages/home/g_tetris/tetris_controller.h"
#include "client/pages/home/g_tetris/tetris_settings.h"
#include "client/pages/templates/game_page.h"
#include "engine/core/timer.h"
#include "engine/io/settings_manager.h"
#include "engine/scene2d/node_2d.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"
#include "engine/util/directions.h"
#include "game/g_tetris/g_tetris.h"
#include "game/g_tetris/g_tetris_board.h"
#include "game/g_tetris/g_tetris_serializer.h"

namespace app {

class GTetrisPage : public GamePage {
 public:
  static constexpr const char* PATH = "client/pages/home/g_tetris/g_tetris_page";
  static constexpr const char* GAME_NAME = "g_tetris";

  GTetrisPage();
  ~GTetrisPage() override;

  // --- components ---
  GTetris* _game = nullptr;
  TetrisBoard* _board = nullptr;
  engine::Node2D* _world = nullptr;
  engine::Timer* _fall_timer = nullptr;
  TetrisConfigOverlay* _tetris_config_overlay = nullptr;
  ScoreEndGameOverlay* _tetris_endgame_overlay = nullptr;
  engine::Label* _score_label = nullptr;
  engine::Label* _highscore_label = nullptr;
  engine::Button* _undo_button = nullptr;
  engine::VBoxContainer* _queue = nullptr;
  engine::HBoxContainer* _button_controls = nullptr;
  engine::Button* _left_move_button = nullptr;
  engine::Button* _left_rotate_button = nullptr;
  engine::Button* _advance_button = nullptr;
  engine::Button* _drop_button = nullptr;
  engine::Button* _right_rotate_button = nullptr;
  engine::Button* _right_move_button = nullptr;
  TetrisController* _swipe_controller = nullptr;
  engine::TextureRect* _arrows = nullptr;

  // The ticket undo: one ticket (none while unlimited), or the out-of-ticket offer.
  void undo();
  // Button mode on: the six buttons; off: the gestures.
  void set_button_mode(bool on);
  bool is_button_mode() const;

  void _ready() override;
  void _exit_tree() override;
  void _unhandled_input(engine::InputEvent& event) override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 protected:
  void _on_game_state_changed(Game::State from, Game::State to) override;
  engine::Task<> _on_stopping(engine::Dictionary data) override;
  engine::Task<> _on_restarting(engine::Dictionary data) override;

 private:
  // Runs a command only while the game is STARTED.
  template <typename F>
  void _command(F&& f);
  void _refresh_queue();
  void _advance_queue();
  void _add_preview(int type);
  void _save(const engine::Ref<TetrisSnapshot>& snapshot);
  void _delete_save();

  TetrisSerializer _serializer;
  std::vector<engine::Label*> _captions;
  engine::Setting* _button_mode = nullptr;
  uint64_t _button_mode_connection = 0;
};

}  // namespace app
