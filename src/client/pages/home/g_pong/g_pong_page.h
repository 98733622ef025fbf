#pragma once
// The Pong page: the court under everything, a touch surface over each half of the screen (P1
// left, P2 right), each seat's score at the top, and the configuration and end panels. The
// game starts while the configuration panel slides out; then only the person's surface takes
// touches against the bot, both between two people.
#include "client/pages/home/g_dots_and_boxes/dnb_score_panel.h"
#include "client/pages/home/g_pong/pong_config_overlay.h"
#include "client/pages/home/g_pong/pong_controller.h"
#include "client/pages/home/g_pong/pong_end_game_overlay.h"
#include "client/pages/templates/game_page.h"
#include "game/g_pong/g_pong.h"

namespace app {

class GPongPage : public GamePage {
 public:
  static constexpr const char* PATH = "client/pages/home/g_pong/g_pong_page";
  static constexpr const char* GAME_NAME = "g_pong";
  static constexpr float PANEL_TOP = 136;
  static constexpr float PANEL_WIDTH = 160;
  static constexpr float PANEL_HEIGHT = 88;
  static constexpr float PANEL_GAP = 24;

  GPongPage();
  ~GPongPage() override;

  // --- components ---
  GPong* _game = nullptr;
  PongController* _p1_controller = nullptr;
  PongController* _p2_controller = nullptr;
  DnbScorePanel* _p1_panel = nullptr;
  DnbScorePanel* _p2_panel = nullptr;
  engine::Label* _p1_score_label = nullptr;
  engine::Label* _p2_score_label = nullptr;
  PongConfigOverlay* _pong_config_overlay = nullptr;
  PongEndGameOverlay* _pong_endgame_overlay = nullptr;

  void _ready() override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 protected:
  engine::Task<> _on_starting(engine::Dictionary data) override;
};

}  // namespace app
