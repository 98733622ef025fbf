#pragma once
// The Dino page: the score and the best above the run, the duck and jump buttons below it and
// no start panel: the first press of either button starts the game. Up jumps, Down ducks while
// held; a landing while duck is held goes straight into a duck.
#include "client/components/score_end_game_overlay.h"
#include "client/pages/home/g_dino/dino_input_controller.h"
#include "client/pages/templates/score_game_page.h"
#include "game/g_dino/g_dino.h"

namespace app {

class GDinoPage : public ScoreGamePage {
 public:
  static constexpr const char* PATH = "client/pages/home/g_dino/g_dino_page";
  static constexpr const char* GAME_NAME = "g_dino";

  GDinoPage();
  ~GDinoPage() override;

  // --- components ---
  GDino* _game = nullptr;
  DinoInputController* _input_controller = nullptr;
  ScoreEndGameOverlay* _dino_endgame_overlay = nullptr;

  void _ready() override;
  void _unhandled_input(engine::InputEvent& event) override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 private:
  bool _playing() const;
  bool _down_held = false;
};

}  // namespace app
