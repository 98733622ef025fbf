/*
 * Extends the base's bot sub-panel with two seat toggles and a difficulty slider, and packs the
 * choices into the dictionary that starts a round. The toggles share one button group, whose
 * pressed signal refreshes the marker dots. Choices are read from the controls when the start data
 * is built, so no second copy has to be kept in step. The constructor builds the nodes; _ready
 * then connects the group and presses the first seat.
 */
#include "client/components/turn_config_overlay.h"

#include <cmath>

#include "client/pages/templates/duo_game_page.h"
#include "engine/ui/texture_rect.h"
#include "game/mode.h"
#include "game/player_utils.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"

namespace app {

namespace {

constexpr float kToggleHeight = 88;
constexpr float kMarkerSize = 12;

engine::Button* seat_toggle(engine::Node* parent, const char* name, const char* text,
                            const std::shared_ptr<engine::ButtonGroup>& group) {
  auto* b = parent->add_new_child<engine::Button>(name, text);
  // The marker comes first among its children: a dot under the text of the chosen seat.
  auto* marker = b->add_new_child<engine::TextureRect>("Marker");
  marker->set_texture(DuoGamePage::disc_texture());
  marker->set_ignore_texture_size(true);
  marker->set_stretch_mode(engine::StretchMode::kKeepAspectCentered);
  marker->set_anchors_and_offsets_preset(engine::LayoutPreset::kCenterBottom);
  // The preset anchors the marker to the middle of the bottom edge, so these offsets count from
  // there. With a size of 12 they run from -6 to 6 across and from -14 to -2 down: a 12 by 12
  // square that ends 2 above the edge.
  marker->set_offset(engine::kSideLeft, -kMarkerSize / 2);
  marker->set_offset(engine::kSideRight, kMarkerSize / 2);
  marker->set_offset(engine::kSideTop, -kMarkerSize - 2);
  marker->set_offset(engine::kSideBottom, -2);
  marker->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  marker->hide();
  b->set_flat(true);
  b->set_toggle_mode(true);
  b->set_button_group(group);
  b->set_custom_minimum_size({0, kToggleHeight});
  b->set_h_size_flags(engine::kSizeExpandFill);
  b->add_theme_font_size_override("font_size", gui_style::TITLE_FONT_SIZE);
  b->set_icon(DuoGamePage::small_disc_texture());
  b->set_expand_icon(false);
  return b;
}

}  // namespace

TurnConfigOverlay::TurnConfigOverlay(std::string name) : DuoConfigOverlay(std::move(name)) {
  _seat_group = std::make_shared<engine::ButtonGroup>();
  // The bot's sub-panel holds its button, the seats and the difficulty in one column.
  std::unique_ptr<engine::Node> button = _pve_panel->remove_child(_pve_button);
  _pve_column = _pve_panel->add_new_child<engine::VBoxContainer>("PveColumn");
  _pve_column->set_separation(16);
  // Added before the seats and the slider so that the button stays at the top of the column; the
  // move hands the detached node over to its new parent.
  _pve_column->add_child(std::move(button));
  auto* seats = _pve_column->add_new_child<engine::HBoxContainer>("SeatRow");
  seats->set_separation(16);
  _p1_toggle = seat_toggle(seats, "P1Toggle", ":DUO_FIRST", _seat_group);
  _p2_toggle = seat_toggle(seats, "P2Toggle", ":DUO_SECOND", _seat_group);
  // Room above the slider for the name its grabber carries.
  auto* gap = _pve_column->add_new_child<engine::Control>("SliderGap");
  gap->set_custom_minimum_size({0, 24});
  gap->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  _difficulty_slider = _pve_column->add_new_child<DifficultySlider>();
  _difficulty_slider->set_custom_minimum_size({0, 56});
  _difficulty_slider->set_difficulty(Difficulty::EASY);
}

void TurnConfigOverlay::_ready() {
  DuoConfigOverlay::_ready();
  _seat_group->pressed.connect(this, [this](engine::BaseButton*) { _show_markers(); });
  _p1_toggle->set_pressed(true);
  // Called directly as well, so the first markers are right whether or not set_pressed made the
  // group emit.
  _show_markers();
}

// Relies on the marker being child 0, as seat_toggle builds it. A child placed before it would be
// shown and hidden in its stead.
void TurnConfigOverlay::_show_markers() {
  for (engine::BaseButton* b : _seat_group->get_buttons()) {
    if (b->get_child_count() == 0) continue;
    if (auto* marker = dynamic_cast<engine::CanvasItem*>(b->get_child(0)))
      marker->set_visible(b == _seat_group->get_pressed_button());
  }
}

// P2 needs its own toggle pressed and P1's not pressed. Neither pressed, both pressed or no
// toggles yet all give P1.
int TurnConfigOverlay::get_player() const {
  return _p2_toggle && _p2_toggle->is_pressed() && !(_p1_toggle && _p1_toggle->is_pressed())
             ? Player::P2
             : Player::P1;
}

// The slider holds a double, so its value is rounded to the nearest whole number before it becomes
// a difficulty: 1.6 gives 2, where a plain cast would give 1.
engine::Dictionary TurnConfigOverlay::_build_pve_start_data() {
  return {{"mode", engine::Variant(Mode::PVE)},
          {"difficulty",
           engine::Variant(Difficulty::from_value(std::lround(_difficulty_slider->get_value())))},
          {"player", int64_t(get_player())}};
}

engine::Dictionary TurnConfigOverlay::_build_pvp_start_data() {
  return {{"mode", engine::Variant(Mode::PVP)}};
}

void TurnConfigOverlay::apply_palette(const engine::Ref<Palette>& palette) {
  DuoConfigOverlay::apply_palette(palette);
  if (!palette) return;
  _p1_toggle->set_self_modulate(palette->color_1);
  _p2_toggle->set_self_modulate(palette->color_2);
}

}  // namespace app
