#pragma once
// The Sudoku start panel: the difficulty slider, Start for a new puzzle of that difficulty and
// Load for the saved game, which is disabled while there is none.
#include "client/components/difficulty_slider.h"
#include "client/components/solo_config_overlay.h"
#include "engine/ui/button.h"
#include "game/g_sudoku/sudoku_snapshot.h"

namespace app {

class SudokuConfigOverlay : public SoloConfigOverlay {
 public:
  explicit SudokuConfigOverlay(std::string name = "SudokuConfigOverlay");

  DifficultySlider* _difficulty_slider = nullptr;
  engine::Button* _load_button = nullptr;

  const engine::Ref<SudokuSnapshot>& get_snapshot() const { return _snapshot; }
  // Null disables Load.
  void set_snapshot(engine::Ref<SudokuSnapshot> snapshot);

  void _ready() override;

 protected:
  // {"difficulty": the slider's}.
  engine::Dictionary _build_start_data() override;

 private:
  engine::Ref<SudokuSnapshot> _snapshot;
};

}  // namespace app
