#pragma once
// The Snake page: the score and the best above the board, and three ways of steering: swipes
// over the page, four buttons below the board, or the arrow keys. The "g_snake" "button_mode"
// setting shows either the buttons or the swipe area, at once and on every change.
//
// An arrow key is taken by the swipe area while it is shown; the page turns on a key only when
// the swipe area did not, so one press is one turn.
#include <array>
#include <cstdint>

#include "client/components/score_end_game_overlay.h"
#include "client/pages/home/g_snake/g_snake_config_overlay.h"
#include "client/pages/templates/game_page.h"
#include "engine/io/settings_manager.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/util/directions.h"
#include "game/g_snake/g_snake.h"
#include "global/gui/swipe_controller.h"

namespace app {

class GSnakePage : public GamePage {
 public:
  static constexpr const char* PATH = "client/pages/home/g_snake/g_snake_page";
  static constexpr const char* GAME_NAME = "g_snake";

  GSnakePage();
  ~GSnakePage() override;

  // --- components ---
  GSnake* _game = nullptr;
  SnakeBoard* _board = nullptr;
  Snake* _snake = nullptr;
  SwipeController* _swipe_controller = nullptr;
  engine::Label* _score_caption = nullptr;
  engine::Label* _score_label = nullptr;
  engine::Label* _best_caption = nullptr;
  engine::Label* _best_label = nullptr;
  engine::HBoxContainer* _button_container = nullptr;
  // Left, right, up, down.
  std::array<engine::Button*, 4> _buttons{};
  GSnakeConfigOverlay* _snake_config_overlay = nullptr;
  ScoreEndGameOverlay* _snake_endgame_overlay = nullptr;

  bool is_button_mode() const { return _button_mode; }

  void _ready() override;
  void _exit_tree() override;
  void _unhandled_input(engine::InputEvent& event) override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 private:
  void _set_button_mode(bool on);

  engine::Setting* _setting = nullptr;
  uint64_t _connection = 0;
  bool _button_mode = false;
};

}  // namespace app
