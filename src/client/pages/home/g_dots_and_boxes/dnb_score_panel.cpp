/*
 * Shows one number in a rounded box whose fill and text colour can be changed later.
 */
#include "client/pages/home/g_dots_and_boxes/dnb_score_panel.h"

#include "global/gui/gui_style.h"

namespace app {

DnbScorePanel::DnbScorePanel(std::string name, std::string label_name)
    : PanelContainer(std::move(name)) {
  // White is only the starting fill until `set_colors` is called; the reference is kept so that
  // the fill can be changed.
  _style = gui_style::rounded(engine::colors::kWhite, 20, 12);
  add_theme_stylebox_override("panel", _style);
  set_mouse_filter(kMouseFilterIgnore);
  label = add_new_child<engine::Label>(std::move(label_name), "0");
  label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  label->set_vertical_alignment(engine::VerticalAlignment::kCenter);
  label->add_theme_font_size_override("font_size", gui_style::TITLE_FONT_SIZE);
}

void DnbScorePanel::set_score(int64_t score) {
  label->set_text(std::to_string(score));
}

void DnbScorePanel::set_colors(engine::Color panel, engine::Color text) {
  // Changes the style box in place instead of adding a new override, and asks for a redraw so the
  // new fill is drawn.
  _style->set_bg_color(panel);
  label->add_theme_color_override("font_color", text);
  queue_redraw();
}

}  // namespace app
