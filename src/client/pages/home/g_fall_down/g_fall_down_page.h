#pragma once
// The Fall Down page: the score and the best of the mode above the bricks, the left and right
// buttons below them (each held steers; both held cancel out), and the arrow keys.
#include "client/components/score_end_game_overlay.h"
#include "client/pages/home/g_fall_down/fd_config_overlay.h"
#include "client/pages/templates/score_game_page.h"
#include "engine/ui/button.h"
#include "game/g_fall_down/g_fall_down.h"

namespace app {

class GFallDownPage : public ScoreGamePage {
 public:
  static constexpr const char* PATH = "client/pages/home/g_fall_down/g_fall_down_page";
  static constexpr const char* GAME_NAME = "g_fall_down";

  GFallDownPage();
  ~GFallDownPage() override;

  // --- components ---
  GFallDown* _game = nullptr;
  FdConfigOverlay* _fd_config_overlay = nullptr;
  ScoreEndGameOverlay* _fd_endgame_overlay = nullptr;
  engine::Control* _controls = nullptr;
  engine::Button* _left_button = nullptr;
  engine::Button* _right_button = nullptr;

  void _ready() override;
  void _unhandled_input(engine::InputEvent& event) override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 private:
  bool _left_key = false;
  bool _right_key = false;
};

}  // namespace app
