/*
 * Shows the result of a timed game by refilling one set of labels on every render. The constructor
 * builds the time label and a centred row with the caption and best time inside the base's
 * content. One panel may show a challenge after a normal game, so each branch of render sets both
 * the title and the row's visibility.
 */
#include "client/components/time_end_game_overlay.h"

#include "engine/util/time_text.h"
#include "game/best_time.h"
#include "game/mode.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"

namespace app {

TimeEndGameOverlay::TimeEndGameOverlay(std::string name, const char* best_caption,
                                       std::string normal_title)
    : EndGameOverlay(std::move(name)), _normal_title(std::move(normal_title)) {
  set_title(_normal_title);
  _time_label = _content->add_new_child<engine::Label>("TimeLabel", "00:00.000");
  _time_label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  _time_label->add_theme_font_size_override("font_size", gui_style::TITLE_FONT_SIZE);
  _best_container = _content->add_new_child<engine::HBoxContainer>("BestContainer");
  _best_container->set_alignment(engine::BoxAlignment::kCenter);
  _best_container->set_separation(12);
  _best_caption = _best_container->add_new_child<engine::Label>("BestCaption", best_caption);
  _best_caption->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  _best_label = _best_container->add_new_child<engine::Label>("BestLabel", "-");
  _best_label->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
}

void TimeEndGameOverlay::render(const engine::Dictionary& data) {
  EndGameOverlay::render(data);
  const bool challenge = data.get("mode").as_object<Mode>() == Mode::CHALLENGE;
  _time_label->set_text(engine::format_time_mm_ss_sss(data.get("time", 0).as_float(0)));
  if (challenge) {
    set_title(data.get("success", false).as_bool(false) ? ":VICTORY" : ":DEFEAT");
    _best_container->hide();
  } else {
    // Set again on each normal result, because an earlier challenge may have left its own title
    // here.
    set_title(_normal_title);
    // NONE is the default of both the lookup and the conversion, so a result without "best" is
    // shown like a game with no best time.
    _best_label->set_text(
        best_time::text(data.get("best", best_time::NONE).as_float(best_time::NONE)));
    _best_container->show();
  }
  // The default _can_revive answers false, so a subclass that does not override it gets no revive
  // button.
  _revive_button->set_visible(_can_revive(data));
}

void TimeEndGameOverlay::apply_palette(const engine::Ref<Palette>& palette) {
  EndGameOverlay::apply_palette(palette);
  if (!palette) return;
  _time_label->add_theme_color_override("font_color", palette->color_2);
  _best_caption->add_theme_color_override("font_color", palette->text_color);
  _best_label->add_theme_color_override("font_color", palette->text_color);
}

}  // namespace app
