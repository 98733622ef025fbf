#pragma once
// The Dots and Boxes page: the turn indicator between the two seats' score panels, the board
// centred in the room below them, and undo for a ticket at the bottom.
#include "client/pages/home/g_dots_and_boxes/dnb_config_overlay.h"
#include "client/pages/home/g_dots_and_boxes/dnb_end_game_overlay.h"
#include "client/pages/home/g_dots_and_boxes/dnb_score_panel.h"
#include "client/pages/templates/duo_game_page.h"
#include "game/g_dots_and_boxes/dnb_board.h"
#include "game/g_dots_and_boxes/g_dots_and_boxes.h"

namespace app {

class GDotsAndBoxesPage : public DuoGamePage {
 public:
  static constexpr const char* PATH = "client/pages/home/g_dots_and_boxes/g_dots_and_boxes_page";
  static constexpr const char* GAME_NAME = "g_dots_and_boxes";
  static constexpr float PANEL_WIDTH = 180;
  static constexpr float PANEL_MARGIN = 40;

  GDotsAndBoxesPage();
  ~GDotsAndBoxesPage() override;

  // --- components ---
  GDotsAndBoxes* _game = nullptr;
  DnbBoard* _board = nullptr;
  DnbScorePanel* _p1_panel = nullptr;
  DnbScorePanel* _p2_panel = nullptr;
  engine::Label* _p1_score_label = nullptr;
  engine::Label* _p2_score_label = nullptr;
  DnbConfigOverlay* _dnb_config_overlay = nullptr;
  DnbEndGameOverlay* _dnb_endgame_overlay = nullptr;

  void _ready() override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 protected:
  bool _undo_game() override;

 private:
  engine::Task<> _place_board_async();
};

}  // namespace app
