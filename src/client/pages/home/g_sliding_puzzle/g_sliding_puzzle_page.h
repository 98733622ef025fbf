#pragma once
// The Sliding Puzzle page: score and best at the top, the enemy with its hit points, the damage
// and combo of the move beside it, a legend of the five battle elements, the countdown bar, and
// the orb field at the bottom. The game is saved after every move.
#include <array>
#include <vector>

#include "client/components/score_end_game_overlay.h"
#include "client/components/time_bar.h"
#include "client/pages/home/g_sliding_puzzle/sp_config_overlay.h"
#include "client/pages/templates/game_page.h"
#include "engine/ui/box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"
#include "game/g_sliding_puzzle/g_sliding_puzzle.h"
#include "game/g_sliding_puzzle/sp_board.h"
#include "game/g_sliding_puzzle/sp_serializer.h"

namespace app {

class GSlidingPuzzlePage : public GamePage {
 public:
  static constexpr const char* PATH = "client/pages/home/g_sliding_puzzle/g_sliding_puzzle_page";
  static constexpr const char* GAME_NAME = "g_sliding_puzzle";

  GSlidingPuzzlePage();
  ~GSlidingPuzzlePage() override;

  // --- components ---
  GSlidingPuzzle* _game = nullptr;
  SpBoard* _board = nullptr;
  SpConfigOverlay* _sp_config_overlay = nullptr;
  ScoreEndGameOverlay* _sp_endgame_overlay = nullptr;
  engine::Label* _score_label = nullptr;
  engine::Label* _best_label = nullptr;
  engine::Control* _enemy_container = nullptr;
  engine::Label* _damage_label = nullptr;
  engine::Label* _combo_label = nullptr;
  TimeBar* _hp_bar = nullptr;
  engine::Label* _hp_label = nullptr;
  TimeBar* _countdown_bar = nullptr;
  std::array<engine::TextureRect*, 5> _legend{};
  // Painted with the palette's icon and text colours.
  std::vector<engine::TextureRect*> _icon_sprites;
  std::vector<engine::Label*> _text_sprites;

  void _ready() override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 protected:
  engine::Task<> _on_restarting(engine::Dictionary data) override;

 private:
  void _pop_label(engine::Label* label, const std::string& text, bool show);
  void _tween_bar(TimeBar* bar, double to, engine::Transition trans);
  void _save();

  SpSerializer _serializer;
};

}  // namespace app
