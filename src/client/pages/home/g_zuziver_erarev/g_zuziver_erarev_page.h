#pragma once
// The Zuziver Erarev page: the score and the best above the board, the combo with its window
// and the idle countdown as two bars. Every snapshot the board makes is saved; the save is
// deleted when the game ends or restarts.
#include <cstdint>

#include "client/components/score_end_game_overlay.h"
#include "client/components/time_bar.h"
#include "client/pages/home/g_zuziver_erarev/sf_config_overlay.h"
#include "client/pages/templates/game_page.h"
#include "engine/core/task.h"
#include "engine/ui/label.h"
#include "game/g_zuziver_erarev/g_zuziver_erarev.h"
#include "game/g_zuziver_erarev/sf_board.h"

namespace app {

class GStorageFrenzyPage : public GamePage {
 public:
  static constexpr const char* PATH = "client/pages/home/g_zuziver_erarev/g_zuziver_erarev_page";
  static constexpr const char* GAME_NAME = "g_zuziver_erarev";

  GStorageFrenzyPage();
  ~GStorageFrenzyPage() override;

  // --- components ---
  GStorageFrenzy* _game = nullptr;
  SfBoard* _board = nullptr;
  SfConfigOverlay* _sf_config_overlay = nullptr;
  ScoreEndGameOverlay* _sf_endgame_overlay = nullptr;
  engine::Label* _score_label = nullptr;
  engine::Label* _best_label = nullptr;
  engine::Label* _combo_label = nullptr;
  TimeBar* _combo_bar = nullptr;
  TimeBar* _idle_bar = nullptr;

  void _ready() override;
  void _process(double delta) override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 protected:
  void _on_game_state_changed(Game::State from, Game::State to) override;
  engine::Task<> _on_stopping(engine::Dictionary data) override;
  engine::Task<> _on_restarting(engine::Dictionary data) override;

 private:
  // Combo 0 shrinks the combo out ("zoom_out"); any other pops "x<combo>" in ("RESET", "zoom_in").
  void _show_combo(int64_t combo);
  void _place_board();

  std::vector<engine::Label*> _captions;
};

}  // namespace app
