/*
 * Adds a clock, a best time and a time bar to an info bar and switches between the normal and the
 * challenge view. _add_clock has to run before the _show methods, which use its nodes without a
 * check. _show_mode picks what is visible, while _show_clock only updates values, so a change of
 * mode needs both.
 */
#include "client/pages/templates/timed_game_page.h"

#include <algorithm>

#include "engine/util/time_text.h"
#include "game/best_time.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"

namespace app {

void TimedGamePage::_add_clock(engine::HBoxContainer* bar, const char* best_caption) {
  _time_label = _add_info_label(bar, "TimeLabel", "00:00.000", gui_style::TITLE_FONT_SIZE);
  _best_container = bar->add_new_child<engine::HBoxContainer>("BestContainer");
  _best_container->set_separation(8);
  _best_container->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  _best_caption =
      _add_info_label(_best_container, "BestCaption", best_caption, gui_style::CAPTION_FONT_SIZE);
  _best_label = _add_info_label(_best_container, "BestLabel", "-", gui_style::TEXT_FONT_SIZE);
  _time_bar = bar->add_new_child<TimeBar>();
  _time_bar->set_custom_minimum_size({200, 20});
  _time_bar->set_v_size_flags(engine::kSizeShrinkCenter);
  _time_bar->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  // Hidden at first, which matches the normal mode until _show_mode is called.
  _time_bar->hide();
}

void TimedGamePage::_show_clock(bool challenge, double time, double limit) {
  if (challenge) {
    // With a limit of 60, a time of 15 leaves 45 on clock and bar, and 61.5 leaves 0 instead of
    // -1.5.
    const double left = std::max(limit - time, 0.0);
    _time_label->set_text(engine::format_time_mm_ss_sss(left));
    _time_bar->set_max(limit);
    _time_bar->set_value(left);
  } else {
    _time_label->set_text(engine::format_time_mm_ss_sss(time));
  }
}

void TimedGamePage::_show_mode(bool challenge) {
  _best_container->set_visible(!challenge);
  _time_bar->set_visible(challenge);
}

void TimedGamePage::_show_best(double best) {
  _best_label->set_text(best_time::text(best));
}

void TimedGamePage::apply_palette(const engine::Ref<Palette>& palette) {
  GamePage::apply_palette(palette);
  // The palette may come before _add_clock; the one label stands for all, since they are made
  // together.
  if (!palette || !_time_label) return;
  for (engine::Label* l : {_time_label, _best_label})
    l->add_theme_color_override("font_color", palette->text_color);
  _best_caption->add_theme_color_override("font_color",
                                          Palette::modulate_against(palette->text_color, 0.35f));
}

}  // namespace app
