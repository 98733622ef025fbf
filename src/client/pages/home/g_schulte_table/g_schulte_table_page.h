#pragma once
// The Schulte Table page: the points, the clock and the best of the size above the grid, which
// is sized to the screen for the size chosen and centred below the counters.
#include "client/components/score_end_game_overlay.h"
#include "client/pages/home/g_schulte_table/schulte_table_config_overlay.h"
#include "client/pages/templates/game_page.h"
#include "engine/core/task.h"
#include "engine/ui/box_container.h"
#include "engine/ui/label.h"
#include "game/g_schulte_table/g_schulte_table.h"
#include "game/g_schulte_table/schulte_board.h"

namespace app {

class GSchulteTablePage : public GamePage {
 public:
  static constexpr const char* PATH = "client/pages/home/g_schulte_table/g_schulte_table_page";
  static constexpr const char* GAME_NAME = "g_schulte_table";

  GSchulteTablePage();
  ~GSchulteTablePage() override;

  // --- components ---
  GSchulteTable* _game = nullptr;
  SchulteBoard* _board = nullptr;
  SchulteTableConfigOverlay* _schulte_config_overlay = nullptr;
  ScoreEndGameOverlay* _schulte_endgame_overlay = nullptr;
  engine::HBoxContainer* _info_bar = nullptr;
  engine::Label* _score_caption = nullptr;
  engine::Label* _score_label = nullptr;
  engine::Label* _time_label = nullptr;
  engine::Label* _best_caption = nullptr;
  engine::Label* _best_label = nullptr;

  void _ready() override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 protected:
  engine::Task<> _on_starting(engine::Dictionary data) override;
  void _on_game_state_changed(Game::State from, Game::State to) override;

 private:
  void _fit_board(int size);
};

}  // namespace app
