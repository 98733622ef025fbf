#include "client/pages/home/g_minesweeper/ms_config_overlay.h"

#include <cmath>
#include <memory>

#include "engine/core/scene_tree.h"
#include "engine/i18n/translation_server.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/util/time_text.h"
#include "game/g_minesweeper/ms_rules.h"
#include "game/mode.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"

namespace app {

namespace {

GrabberSlider* slider(engine::Node* parent, const char* name) {
  auto* s = parent->add_new_child<GrabberSlider>(name);
  s->set_custom_minimum_size({0, 56});
  auto* knob = s->add_child(std::make_unique<GrabberKnob>("Grabber", DifficultySlider::KNOB_SIZE));
  const float k = DifficultySlider::KNOB_SIZE;
  knob->set_anchor_and_offset(engine::kSideTop, 0.5f, -k / 2);
  knob->set_anchor_and_offset(engine::kSideBottom, 0.5f, k / 2);
  knob->set_anchor_and_offset(engine::kSideLeft, 0, 0);
  knob->set_anchor_and_offset(engine::kSideRight, 0, k);
  s->set_grabber(knob);
  return s;
}

engine::Label* caption(engine::Node* parent, const char* name) {
  auto* l = parent->add_new_child<engine::Label>(name);
  l->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  return l;
}

std::string line(const char* key, const std::string& value) {
  return engine::tr(key) + ": " + value;
}

}  // namespace

MsConfigOverlay::MsConfigOverlay(std::string name) : SoloConfigOverlay(std::move(name)) {
  title = ":G_MINESWEEPER_TITLE";
  _challenge_toggle = _options->add_new_child<Toggle>("ChallengeToggle");
  _challenge_toggle->set_toggle_mode(true);
  _challenge_toggle->use_switch_pictures();
  _challenge_toggle->set_text(":MS_CHALLENGE");
  _challenge_toggle->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  _challenge_toggle->set_custom_minimum_size({0, 56});
  _challenge_toggle->set_text_alignment(engine::HorizontalAlignment::kLeft);
  _icons.push_back(_challenge_toggle);

  _normal_container = _options->add_new_child<engine::VBoxContainer>("NormalContainer");
  _difficulty_slider = _normal_container->add_new_child<DifficultySlider>();
  _difficulty_slider->set_difficulty(Difficulty::EASY);

  _challenge_container = _options->add_new_child<engine::VBoxContainer>("ChallengeContainer");
  _challenge_container->set_separation(8);
  _rows_label = caption(_challenge_container, "RowsLabel");
  _rows_slider = slider(_challenge_container, "RowsSlider");
  _mines_label = caption(_challenge_container, "MinesLabel");
  _mines_slider = slider(_challenge_container, "MinesSlider");
  _time_limit_label = caption(_challenge_container, "TimeLimitLabel");
  _time_limit_slider = slider(_challenge_container, "TimeLimitSlider");
  for (engine::Label* l : {_rows_label, _mines_label, _time_limit_label}) _labels.push_back(l);

  _rows_slider->set_step(1);
  _mines_slider->set_step(1);
  _mines_slider->set_min(1);
  _time_limit_slider->set_min(MIN_TIME_LIMIT);
  _time_limit_slider->set_max(MAX_TIME_LIMIT);
  _time_limit_slider->set_step(TIME_LIMIT_STEP);
  _time_limit_slider->set_value(120);
  set_max_row_count(_max_row_count);
  _rows_slider->set_value(ms_tables::MIN_ROW_COUNT);
  _rows_changed(_rows_slider->get_value());
  _mines_slider->set_value(ms_tables::mines_for(int(_rows_slider->get_value()), 0.15));
  _render_labels();
}

void MsConfigOverlay::_ready() {
  SoloConfigOverlay::_ready();
  _challenge_toggle->toggled.connect(this, [this](bool on) { _show_mode(on); });
  _rows_slider->value_changed.connect(this, [this](double v) { _rows_changed(v); });
  _mines_slider->value_changed.connect(this, [this](double) { _render_labels(); });
  _time_limit_slider->value_changed.connect(this, [this](double) { _render_labels(); });
  _render_labels();
  _show_mode(_challenge_toggle->is_pressed());
}

bool MsConfigOverlay::is_challenge() const {
  return _challenge_toggle && _challenge_toggle->is_pressed();
}

void MsConfigOverlay::_show_mode(bool challenge) {
  _challenge_container->set_visible(challenge);
  _normal_container->set_visible(!challenge);
}

void MsConfigOverlay::set_max_row_count(int rows) {
  _max_row_count = std::max(rows, 1);
  _rows_slider->set_min(ms_tables::min_slider_rows(_max_row_count));
  _rows_slider->set_max(_max_row_count);
  _rows_changed(_rows_slider->get_value());
}

void MsConfigOverlay::_rows_changed(double rows) {
  _mines_slider->set_max(ms_tables::max_mines(int(std::lround(rows)), max_mine_ratio));
  _render_labels();
}

void MsConfigOverlay::_render_labels() {
  _rows_label->set_text(line(":MS_ROWS", std::to_string(std::lround(_rows_slider->get_value()))));
  _mines_label->set_text(
      line(":MS_MINES", std::to_string(std::lround(_mines_slider->get_value()))));
  _time_limit_label->set_text(
      line(":MS_TIME_LIMIT", engine::format_time_mm_ss(_time_limit_slider->get_value())));
}

engine::Dictionary MsConfigOverlay::_build_start_data() {
  if (!is_challenge())
    return {{"mode", engine::Variant(Mode::NORMAL)},
            {"difficulty", engine::Variant(_difficulty_slider->get_difficulty())}};
  return {{"mode", engine::Variant(Mode::CHALLENGE)},
          {"row_count", int64_t(std::lround(_rows_slider->get_value()))},
          {"mine_count", int64_t(std::lround(_mines_slider->get_value()))},
          {"time_limit", _time_limit_slider->get_value()}};
}

void MsConfigOverlay::apply_palette(const engine::Ref<Palette>& palette) {
  SoloConfigOverlay::apply_palette(palette);
  if (!palette) return;
  _challenge_toggle->add_theme_color_override("font_color", palette->icon_color);
}

}  // namespace app
