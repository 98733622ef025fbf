/*
 * Builds the Zuma options in the constructor and wires them in _ready, once the page has supplied
 * game_info. A game can start in two ways: _build_start_data turns the controls into a dictionary
 * for a new game, while the Load button emits start_requested itself with the saved snapshot.
 * Whether Load is enabled follows from _snapshot alone, and set_snapshot changes the two together.
 * The skin sections are made from the skin manager's list, and the map choice is read back from
 * them by category.
 */
#include "client/pages/home/g_zuma/zuma_config_overlay.h"

#include <cmath>

#include "client/components/difficulty_slider.h"
#include "game/g_zuma/g_zuma.h"
#include "game/game_values.h"
#include "game/mode.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"
#include "global/services/skins/skin_manager.h"

namespace app {

namespace {

// Makes one switch row of the panel. The initial state is set without a signal, so building the
// panel runs no toggled handler.
Toggle* add_switch(engine::Node* parent, const char* name, const char* text, bool on) {
  auto* t = parent->add_new_child<Toggle>(name);
  t->set_toggle_mode(true);
  t->use_switch_pictures();
  t->set_text(text);
  t->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  t->set_custom_minimum_size({0, 56});
  t->set_text_alignment(engine::HorizontalAlignment::kLeft);
  t->add_theme_stylebox_override("focus", gui_style::no_focus());
  t->set_pressed_no_signal(on);
  return t;
}

}  // namespace

ZumaConfigOverlay::ZumaConfigOverlay(std::string name) : SoloConfigOverlay(std::move(name)) {
  title = ":G_ZUMA_TITLE";
  auto* row = _options->add_new_child<engine::HBoxContainer>("ColorCountRow");
  row->set_separation(12);
  auto* caption = row->add_new_child<engine::Label>("ColorCountCaption", ":G_ZUMA_COLORS");
  caption->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  caption->set_custom_minimum_size({200, 0});
  _labels.push_back(caption);
  _color_count_slider = row->add_new_child<GrabberSlider>("ColorCountSlider");
  _color_count_slider->set_custom_minimum_size({0, 56});
  _color_count_slider->set_h_size_flags(engine::kSizeExpandFill);
  _color_count_slider->add_knob(DifficultySlider::KNOB_SIZE);
  _color_count_slider->set_min(MIN_COLORS);
  _color_count_slider->set_max(MAX_COLORS);
  _color_count_slider->set_step(1);
  // Range and step come first, so that the value is set against 2..4 and not against the slider's
  // earlier limits.
  _color_count_slider->set_value(MAX_COLORS);
  _color_count_label = row->add_new_child<engine::Label>("ColorCountLabel");
  _color_count_label->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  _color_count_label->set_custom_minimum_size({40, 0});
  _color_count_label->set_horizontal_alignment(engine::HorizontalAlignment::kRight);
  // Written by hand because value_changed is connected only in _ready and the value set above
  // would not reach the label.
  _color_count_label->set_text(std::to_string(MAX_COLORS));
  _labels.push_back(_color_count_label);

  _aim_toggle = add_switch(_options, "AimToggle", ":G_ZUMA_AIM", true);
  _icons.push_back(_aim_toggle);
  _endless_toggle = add_switch(_options, "EndlessToggle", ":G_ZUMA_ENDLESS", false);
  _icons.push_back(_endless_toggle);

  _speed_container = _options->add_new_child<engine::VBoxContainer>("SpeedContainer");
  auto* speed_row = _speed_container->add_new_child<engine::HBoxContainer>("SpeedRow");
  speed_row->set_separation(12);
  auto* speed_caption = speed_row->add_new_child<engine::Label>("SpeedCaption", ":G_ZUMA_SPEED");
  speed_caption->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  speed_caption->set_h_size_flags(engine::kSizeExpandFill);
  _labels.push_back(speed_caption);
  // The item's index is what the start data carries as "speed": slow 0, medium 1, fast 2.
  // Reordering the keys changes what the game receives.
  _speed_option = speed_row->add_new_child<engine::OptionButton>("SpeedOption");
  for (const char* key : {":G_ZUMA_SPEED_SLOW", ":G_ZUMA_SPEED_MEDIUM", ":G_ZUMA_SPEED_FAST"})
    _speed_option->add_item(key);
  _speed_option->select(0);
  _speed_option->set_custom_minimum_size({240, 56});
  _speed_option->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  _speed_option->add_theme_stylebox_override("focus", gui_style::no_focus());
  // Matches the endless switch, which starts off.
  _speed_container->hide();

  _skin_container = _options->add_new_child<engine::VBoxContainer>("SkinContainer");
  _skin_container->set_separation(8);

  _load_button = _options->add_new_child<engine::Button>("LoadButton", ":LOAD");
  _load_button->set_custom_minimum_size({0, 88});
  _load_button->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  _load_button->add_theme_stylebox_override("focus", gui_style::no_focus());
  _load_button->set_disabled(true);

  // The unlock panel covers the whole screen, on its layer above this panel's.
  _skin_unlock_overlay = add_new_child<SkinUnlockOverlay>();
}

// Null is allowed and means there is nothing to load.
void ZumaConfigOverlay::set_snapshot(engine::Ref<ZumaSnapshot> snapshot) {
  _snapshot = std::move(snapshot);
  _load_button->set_disabled(!_snapshot);
}

// A linear search over the few sections. It returns null for every category when
// _load_skin_sections stopped early, so callers have to check.
SkinSection* ZumaConfigOverlay::section(const std::string& category) const {
  for (const auto& [c, s] : _sections)
    if (c == category) return s;
  return nullptr;
}

void ZumaConfigOverlay::_ready() {
  SoloConfigOverlay::_ready();
  _color_count_slider->value_changed.connect(
      this, [this](double v) { _color_count_label->set_text(std::to_string(std::lround(v))); });
  _endless_toggle->toggled.connect(this, [this](bool on) { _speed_container->set_visible(on); });
  // The toggled signal reports changes only, so the first visibility is taken from the switch
  // directly.
  _speed_container->set_visible(_endless_toggle->is_pressed());
  _load_skin_sections();
  _load_button->set_disabled(!_snapshot);
  _load_button->pressed.connect(this, [this] {
    if (!_snapshot) return;
    // The dictionary takes its reference before set_snapshot drops the panel's; the other way
    // round it would carry null. Only the aim switch goes along: colour count, mode and speed on
    // the panel are not sent with a saved game.
    engine::Dictionary data{{"snapshot", engine::Variant(_snapshot)},
                            {"aim", _aim_toggle->is_pressed()}};
    set_snapshot(nullptr);
    // Emitted last, so a listener already finds the snapshot gone and Load disabled.
    start_requested.emit(std::move(data));
  });
}

void ZumaConfigOverlay::_load_skin_sections() {
  SkinManager* skins = SkinManager::instance();
  // Without a skin manager or game_info the panel still works, only with no sections and an empty
  // "map" in the start data.
  if (!skins || !game_info) return;
  // One section per category, in the order the categories first occur.
  for (const auto& [category, list] :
       group_skins_by_category(skins->get_skins_by_game(*game_info))) {
    // Named after the category without its colon: SkinSectionMAP, SkinSectionSHOOTER.
    auto* s = _skin_container->add_new_child<SkinSection>(
        "SkinSection" + category.substr(category.find(':') == 0 ? 1 : 0));
    // All sections share the one unlock panel, handed over before the skins are loaded so that it
    // is in place by then.
    s->skin_unlock_overlay = _skin_unlock_overlay;
    s->load_skins(game_info->get_name(), category, list);
    // The nodes belong to the container; this list keeps plain pointers for lookup, in the order
    // shown on screen.
    _sections.emplace_back(category, s);
  }
}

engine::Dictionary ZumaConfigOverlay::_build_start_data() {
  // Stays an empty variant if there is no map section or no skin is selected in it.
  engine::Variant map;
  if (SkinSection* s = section(GZuma::MAP_CATEGORY))
    if (engine::Ref<ASkin> skin = s->get_selected_skin()) map = engine::Variant(skin->resource);
  const bool endless = _endless_toggle->is_pressed();
  // The speed is sent even when endless is off and its row hidden. An option button with nothing
  // selected reports a negative index, which max turns into 0, slow. With endless on, three
  // colours and fast chosen, the data holds ENDLESS, 3 and 2.
  return {{"map", map},
          {"mode", engine::Variant(endless ? Mode::ENDLESS : Mode::NORMAL)},
          {"color_count", std::lround(_color_count_slider->get_value())},
          {"speed", std::max(0, _speed_option->get_selected())},
          {"aim", _aim_toggle->is_pressed()}};
}

void ZumaConfigOverlay::apply_palette(const engine::Ref<Palette>& palette) {
  SoloConfigOverlay::apply_palette(palette);
  if (!palette) return;
  // Done after the base class, so the switches end up with the icon colour whatever it gave them.
  for (Toggle* t : {_aim_toggle, _endless_toggle})
    t->add_theme_color_override("font_color", palette->icon_color);
}

}  // namespace app
