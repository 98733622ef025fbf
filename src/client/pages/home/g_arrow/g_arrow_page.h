#pragma once
// The Arrow page: the moves and the clock above the board, and a hint button below it that
// costs one rewarded video. The configuration panel offers the saved game, when there is one,
// beside a new puzzle of a chosen difficulty.
#include "client/pages/home/g_arrow/arrow_config_overlay.h"
#include "client/pages/home/g_arrow/arrow_end_game_overlay.h"
#include "client/pages/templates/game_page.h"
#include "engine/core/task.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/g_arrow/arrow_board.h"
#include "game/g_arrow/g_arrow.h"

namespace app {

class GArrowPage : public GamePage {
 public:
  static constexpr const char* PATH = "client/pages/home/g_arrow/g_arrow_page";
  static constexpr const char* GAME_NAME = "g_arrow";

  GArrowPage();
  ~GArrowPage() override;

  // --- components ---
  GArrow* _game = nullptr;
  ArrowBoard* _board = nullptr;
  ArrowConfigOverlay* _arrow_config_overlay = nullptr;
  ArrowEndGameOverlay* _arrow_endgame_overlay = nullptr;
  engine::HBoxContainer* _info_bar = nullptr;
  engine::Label* _moves_caption = nullptr;
  engine::Label* _moves_label = nullptr;
  engine::Label* _time_label = nullptr;
  engine::Button* _hint_button = nullptr;

  bool is_hint_pending() const { return _hint_pending; }
  // The hint button: a rewarded video, then the hint if the game still runs.
  void request_hint();

  void _ready() override;
  void _process(double delta) override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 protected:
  void _on_game_state_changed(Game::State from, Game::State to) override;
  engine::Task<> _on_restarting(engine::Dictionary data) override;

 private:
  engine::Task<> _hint_async();
  void _update_hint_button();
  void _show_time();
  void _place_board();

  bool _hint_pending = false;
};

}  // namespace app
