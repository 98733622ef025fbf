/*
 * Offers either a difficulty or a custom challenge, and turns the choice into the dictionary a
 * game starts from. The rows slider governs the mines slider: each change of rows sets a new upper
 * bound for the mines and then rewrites the captions. The constructor makes these updates by hand,
 * since the sliders' signals are connected only in `_ready`.
 */
#include "client/pages/home/g_minesweeper/ms_config_overlay.h"

#include <cmath>
#include <memory>

#include "engine/core/scene_tree.h"
#include "engine/i18n/translation_server.h"
#include "engine/util/time_text.h"
#include "game/g_minesweeper/ms_rules.h"
#include "game/mode.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"

namespace app {

MsConfigOverlay::MsConfigOverlay(std::string name)
    : ChallengeConfigOverlay(std::move(name), ":MS_CHALLENGE") {
  title = ":G_MINESWEEPER_TITLE";
  _rows_label = _add_caption(_challenge_container, "RowsLabel");
  _rows_slider = _add_slider(_challenge_container, "RowsSlider");
  _mines_label = _add_caption(_challenge_container, "MinesLabel");
  _mines_slider = _add_slider(_challenge_container, "MinesSlider");
  _time_limit_label = _add_caption(_challenge_container, "TimeLimitLabel");
  _time_limit_slider = _add_slider(_challenge_container, "TimeLimitSlider");

  _rows_slider->set_step(1);
  _mines_slider->set_step(1);
  _mines_slider->set_min(1);
  // From 30 to 900 seconds in steps of 30, which gives 30 choices; the panel opens on 120, two
  // minutes.
  _time_limit_slider->set_min(MIN_TIME_LIMIT);
  _time_limit_slider->set_max(MAX_TIME_LIMIT);
  _time_limit_slider->set_step(TIME_LIMIT_STEP);
  _time_limit_slider->set_value(120);
  set_max_row_count(_max_row_count);
  _rows_slider->set_value(ms_tables::MIN_ROW_COUNT);
  // Has to come before the mines value is set, so that the mines range already fits the chosen
  // rows. The opening share of 0.15 is half the default `max_mine_ratio`.
  _rows_changed(_rows_slider->get_value());
  _mines_slider->set_value(ms_tables::mines_for(int(_rows_slider->get_value()), 0.15));
  _render_labels();
}

void MsConfigOverlay::_ready() {
  ChallengeConfigOverlay::_ready();
  _rows_slider->value_changed.connect(this, [this](double v) { _rows_changed(v); });
  _mines_slider->value_changed.connect(this, [this](double) { _render_labels(); });
  _time_limit_slider->value_changed.connect(this, [this](double) { _render_labels(); });
  _render_labels();
}

// Zero or a negative count is raised to 1, so the range is never empty. The mines bound is renewed
// from the slider's value after both ends are set, whether or not a change signal was sent.
void MsConfigOverlay::set_max_row_count(int rows) {
  _max_row_count = std::max(rows, 1);
  _rows_slider->set_min(ms_tables::min_slider_rows(_max_row_count));
  _rows_slider->set_max(_max_row_count);
  _rows_changed(_rows_slider->get_value());
}

// `max_mine_ratio` is read here alone, so a new ratio takes effect at the next change of rows or
// of the row limit.
void MsConfigOverlay::_rows_changed(double rows) {
  _mines_slider->set_max(ms_tables::max_mines(int(std::lround(rows)), max_mine_ratio));
  _render_labels();
}

void MsConfigOverlay::_render_labels() {
  _rows_label->set_text(_line(":MS_ROWS", std::to_string(std::lround(_rows_slider->get_value()))));
  _mines_label->set_text(
      _line(":MS_MINES", std::to_string(std::lround(_mines_slider->get_value()))));
  _time_limit_label->set_text(
      _line(":MS_TIME_LIMIT", engine::format_time_mm_ss(_time_limit_slider->get_value())));
}

// The values come from the sliders themselves, not the captions. Rows and mines are rounded to
// whole numbers; the time limit stays a floating value in seconds.
engine::Dictionary MsConfigOverlay::_build_start_data() {
  if (!is_challenge()) return _normal_start_data();
  return {{"mode", engine::Variant(Mode::CHALLENGE)},
          {"row_count", int64_t(std::lround(_rows_slider->get_value()))},
          {"mine_count", int64_t(std::lround(_mines_slider->get_value()))},
          {"time_limit", _time_limit_slider->get_value()}};
}

}  // namespace app
