#pragma once
// The Memory Card page: the running score, the time (mm:ss.sss) and the best above the grid of
// cards, which is sized to the screen for the difficulty chosen.
#include "client/pages/home/g_memory_card/mc_config_overlay.h"
#include "client/pages/home/g_memory_card/mc_end_game_overlay.h"
#include "client/pages/templates/game_page.h"
#include "engine/ui/box_container.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "game/g_memory_card/g_memory_card.h"

namespace app {

class GMemoryCardPage : public GamePage {
 public:
  static constexpr const char* PATH = "client/pages/home/g_memory_card/g_memory_card_page";
  static constexpr const char* GAME_NAME = "g_memory_card";
  static constexpr int SPACING = 6;

  GMemoryCardPage();
  ~GMemoryCardPage() override;

  // --- components ---
  GMemoryCard* _game = nullptr;
  engine::GridContainer* _card_container = nullptr;
  MCConfigOverlay* _mc_config_overlay = nullptr;
  MCEndGameOverlay* _mc_endgame_overlay = nullptr;
  engine::HBoxContainer* _info_bar = nullptr;
  engine::Label* _score_label = nullptr;
  engine::Label* _time_label = nullptr;
  engine::Label* _best_label = nullptr;

  void _ready() override;
  void _process(double delta) override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 protected:
  engine::Task<> _on_starting(engine::Dictionary data) override;

 private:
  void _fit_grid(int size);
  void _show_time();

  std::vector<engine::Label*> _captions;
};

}  // namespace app
