#pragma once
// The Liquid Sort page: the moves and the best above the board, a free undo below it. The
// configuration panel starts a fresh deal or resumes the saved game; the page writes the saved
// game after every pour and undo and deletes it when the game ends or restarts.
#include <cstdint>
#include <string>

#include "client/pages/home/g_liquid_sort/liquid_config_overlay.h"
#include "client/pages/home/g_liquid_sort/liquid_end_game_overlay.h"
#include "client/pages/templates/game_page.h"
#include "engine/core/task.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/g_liquid_sort/g_liquid_sort.h"
#include "game/g_liquid_sort/liquid_board.h"
#include "game/g_liquid_sort/liquid_serializer.h"

namespace app {

class GLiquidSortPage : public GamePage {
 public:
  static constexpr const char* PATH = "client/pages/home/g_liquid_sort/g_liquid_sort_page";
  static constexpr const char* GAME_NAME = "g_liquid_sort";

  GLiquidSortPage();
  ~GLiquidSortPage() override;

  // --- components ---
  GLiquidSort* _game = nullptr;
  LiquidBoard* _board = nullptr;
  LiquidConfigOverlay* _liquid_config_overlay = nullptr;
  LiquidEndGameOverlay* _liquid_endgame_overlay = nullptr;
  engine::HBoxContainer* _info_bar = nullptr;
  engine::Label* _moves_caption = nullptr;
  engine::Label* _moves_label = nullptr;
  engine::Label* _best_caption = nullptr;
  engine::Label* _best_label = nullptr;
  engine::Button* _undo_button = nullptr;
  LiquidSerializer _serializer;

  // "-" for the no-best value (and above), else the number.
  static std::string best_text(int64_t best);

  void _ready() override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 protected:
  engine::Task<> _on_stopping(engine::Dictionary data) override;
  engine::Task<> _on_restarting(engine::Dictionary data) override;

 private:
  void _save(const engine::Ref<LiquidSnapshot>& snapshot);
  void _delete_save();
};

}  // namespace app
