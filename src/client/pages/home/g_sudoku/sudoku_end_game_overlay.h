#pragma once
// The Sudoku end panel: the base's reward and restart (a solved Sudoku cannot be revived), the
// title ":VICTORY", the time of this game and the best as it stood before it.
#include "client/components/end_game_overlay.h"
#include "engine/ui/box_container.h"
#include "engine/ui/label.h"

namespace app {

class SudokuEndGameOverlay : public EndGameOverlay {
 public:
  explicit SudokuEndGameOverlay(std::string name = "SudokuEndGameOverlay");

  engine::Label* _time_label = nullptr;
  engine::HBoxContainer* _best_container = nullptr;
  engine::Label* _best_caption = nullptr;
  engine::Label* _best_label = nullptr;

  // The base's render, then data["time"] and data["best"] ("-" for none).
  void render(const engine::Dictionary& data) override;
  void apply_palette(const engine::Ref<Palette>& palette) override;
};

}  // namespace app
