#pragma once
// The Quick 100 page: the clock, the best time (normal mode) or a time bar (challenge mode)
// above the play area, which fills the screen below them and holds the bubbles.
#include "client/pages/home/g_quick_100/q100_config_overlay.h"
#include "client/pages/home/g_quick_100/q100_end_game_overlay.h"
#include "client/pages/templates/timed_game_page.h"
#include "engine/core/task.h"
#include "engine/ui/box_container.h"
#include "engine/ui/control.h"
#include "game/g_quick_100/g_quick_100.h"

namespace app {

class GQuick100Page : public TimedGamePage {
 public:
  static constexpr const char* PATH = "client/pages/home/g_quick_100/g_quick_100_page";
  static constexpr const char* GAME_NAME = "g_quick_100";

  GQuick100Page();
  ~GQuick100Page() override;

  // --- components ---
  GQuick100* _game = nullptr;
  engine::Control* _play_area = nullptr;
  Q100ConfigOverlay* _q100_config_overlay = nullptr;
  Q100EndGameOverlay* _q100_endgame_overlay = nullptr;
  engine::HBoxContainer* _info_bar = nullptr;

  void _ready() override;
  void _process(double delta) override;

 protected:
  engine::Task<> _on_starting(engine::Dictionary data) override;
  void _on_game_state_changed(Game::State from, Game::State to) override;

 private:
  void _fit_play_area();
  void _refresh_clock();
};

}  // namespace app
