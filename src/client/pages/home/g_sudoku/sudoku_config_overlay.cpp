/*
 * Two kinds of start data leave this panel: the difficulty from _build_start_data(), and a
 * "snapshot" entry that the Load button emits on start_requested. The stored snapshot governs
 * Load: set_snapshot() switches the button on or off, and the press handler tests the same
 * reference again.
 */
#include "client/pages/home/g_sudoku/sudoku_config_overlay.h"

#include "global/gui/gui_style.h"

namespace app {

SudokuConfigOverlay::SudokuConfigOverlay(std::string name) : SoloConfigOverlay(std::move(name)) {
  title = ":G_SUDOKU_TITLE";
  _difficulty_slider = _options->add_new_child<DifficultySlider>();
  _difficulty_slider->set_difficulty(Difficulty::EASY);
  _load_button = _options->add_new_child<engine::Button>("LoadButton", ":SUDOKU_LOAD");
  _load_button->add_theme_font_size_override("font_size", gui_style::TITLE_FONT_SIZE);
  _load_button->set_custom_minimum_size({0, 96});
  _load_button->set_disabled(true);
}

void SudokuConfigOverlay::_ready() {
  SoloConfigOverlay::_ready();
  // A press without a snapshot emits nothing, so listeners get no null "snapshot" from here.
  _load_button->pressed.connect(this, [this] {
    if (_snapshot)
      start_requested.emit(engine::Dictionary{{"snapshot", engine::Variant(_snapshot)}});
  });
}

void SudokuConfigOverlay::set_snapshot(engine::Ref<SudokuSnapshot> snapshot) {
  _snapshot = std::move(snapshot);
  // Tests the member, since the parameter has been moved from.
  _load_button->set_disabled(!_snapshot);
}

engine::Dictionary SudokuConfigOverlay::_build_start_data() {
  return {{"difficulty", engine::Variant(_difficulty_slider->get_difficulty())}};
}

}  // namespace app
