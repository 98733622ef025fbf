/*
 * The constructor builds the controls, _ready wires them, and build_settings reads them back on
 * demand, so the toggles themselves hold the chosen rules and no second copy has to be kept in
 * step. A start leaves here with one of two payloads: "settings" made from the controls, or
 * "snapshot" when Load is pressed. The toggled handlers undo a choice that would leave no person
 * or no starting value, which keeps the settings playable whenever they are read.
 */
#include "client/pages/home/g_ludo/ludo_config_overlay.h"

#include "client/pages/home/g_ludo/ludo_icons.h"
#include "engine/core/log.h"
#include "engine/ui/box_container.h"
#include "engine/ui/label.h"
#include "game/g_ludo/ludo_player_utils.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"
#include "global/services/toast_manager.h"

namespace app {

namespace {

// The label expands to fill the row, which pushes the switch to the far end. It is also appended
// to the caller's list, and the switch starts on without emitting toggled.
Toggle* add_rule_row(engine::Node* parent, const char* name, const char* text,
                     std::vector<engine::Label*>& labels) {
  auto* row = parent->add_new_child<engine::HBoxContainer>(std::string(name) + "Row");
  row->set_separation(16);
  auto* label = row->add_new_child<engine::Label>(std::string(name) + "Label", text);
  label->set_h_size_flags(engine::kSizeExpandFill);
  label->set_vertical_alignment(engine::VerticalAlignment::kCenter);
  label->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  labels.push_back(label);
  auto* toggle = row->add_new_child<Toggle>(std::string(name) + "Toggle");
  toggle->use_switch_pictures();
  toggle->set_toggle_mode(true);
  toggle->set_pressed_no_signal(true);
  toggle->set_custom_minimum_size({112, 56});
  return toggle;
}

}  // namespace

LudoConfigOverlay::LudoConfigOverlay(std::string name) : SoloConfigOverlay(std::move(name)) {
  title = ":G_LUDO_TITLE";
  auto* seats = _options->add_new_child<engine::HBoxContainer>("Seats");
  seats->set_separation(14);
  seats->set_alignment(engine::BoxAlignment::kCenter);
  const auto person = ludo_icons::person(), bot = ludo_icons::bot();
  for (int s = 0; s < 4; ++s) {
    const std::string n = engine::format("P%d", s + 1);
    auto* panel = seats->add_new_child<engine::PanelContainer>(n + "Panel");
    // The style box is kept as a member as well as handed to the panel, because apply_palette
    // later recolours this same object in place.
    _seat_styles[size_t(s)] = gui_style::rounded(engine::colors::kWhite, 18, 10);
    panel->add_theme_stylebox_override("panel", _seat_styles[size_t(s)]);
    // The toggle carries the seat's bit, not its index: 1, 2, 4 and 8 for P1 to P4. build_settings
    // passes that bit on as the player.
    auto* toggle = panel->add_new_child<LudoSeatToggle>(n + "Toggle", 1 << s);
    toggle->set_toggle_mode(true);
    toggle->set_on_texture(bot);
    toggle->set_off_texture(person);
    toggle->set_custom_minimum_size({96, 96});
    // P1 is a person, the others bots, unless the player says otherwise.
    toggle->set_pressed_no_signal(s != 0);
    _seat_toggles[size_t(s)] = toggle;
    _seat_panels[size_t(s)] = panel;
    _icons.push_back(toggle);
  }
  auto* caption =
      _options->add_new_child<engine::Label>("StartingValuesLabel", ":G_LUDO_STARTING_VALUES");
  caption->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  _labels.push_back(caption);
  auto* values = _options->add_new_child<engine::HBoxContainer>("StartingValues");
  values->set_separation(10);
  values->set_alignment(engine::BoxAlignment::kCenter);
  for (int i = 0; i < 6; ++i) {
    auto* b = values->add_new_child<engine::Button>("Value" + std::to_string(i + 1),
                                                    std::to_string(i + 1));
    b->set_toggle_mode(true);
    // The index starts at 0, so this preselects the values 5 and 6 and the row begins with at
    // least one chosen.
    b->set_pressed_no_signal(i >= 4);
    b->set_custom_minimum_size({72, 72});
    b->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
    _value_toggles[size_t(i)] = b;
  }
  _jump_toggle = add_rule_row(_options, "Jump", ":G_LUDO_JUMP", _labels);
  _crash_toggle = add_rule_row(_options, "Crash", ":G_LUDO_CRASH", _labels);
  _safe_zone_toggle = add_rule_row(_options, "SafeZone", ":G_LUDO_SAFE_ZONES", _labels);
  _load_button = _options->add_new_child<engine::Button>("LoadButton", ":LOAD");
  _load_button->set_custom_minimum_size({0, 96});
  _load_button->set_disabled(true);
}

// Null withdraws the offer. The button follows the member, since the parameter has already been
// moved from.
void LudoConfigOverlay::set_snapshot(engine::Ref<LudoSnapshot> snapshot) {
  _snapshot = std::move(snapshot);
  if (_load_button) _load_button->set_disabled(!_snapshot);
}

void LudoConfigOverlay::_ready() {
  SoloConfigOverlay::_ready();
  _load_button->set_disabled(!_snapshot);
  // The snapshot is looked up at the moment of the press, so a later set_snapshot counts. The
  // controls above play no part on this route.
  _load_button->pressed.connect(this, [this] {
    if (_snapshot)
      start_requested.emit(engine::Dictionary{{"snapshot", engine::Variant(_snapshot)}});
  });
  for (int s = 0; s < 4; ++s)
    _seat_toggles[size_t(s)]->toggled.connect(this,
                                              [this, s](bool on) { _on_seat_toggled(s, on); });
  for (int i = 0; i < 6; ++i)
    _value_toggles[size_t(i)]->toggled.connect(this,
                                               [this, i](bool on) { _on_value_toggled(i, on); });
  _show_values();
}

// Only a change to bot can remove the last person, so the other direction returns at once. The
// first toggle found unpressed is a remaining person and ends the check. With P1 as the only
// person, pressing its toggle makes four bots, so P1 is switched back, without a signal so that
// this handler is not entered again.
void LudoConfigOverlay::_on_seat_toggled(int seat, bool bot) {
  if (!bot) return;
  for (LudoSeatToggle* t : _seat_toggles)
    if (!t->is_pressed()) return;
  // Someone has to play.
  _seat_toggles[size_t(seat)]->set_pressed_no_signal(false);
  if (ToastManager* toasts = ToastManager::instance()) toasts->make_toast(":HUMAN_NEEDED");
}

// With 5 and 6 chosen, switching off 5 still finds 6 pressed and stands. Switching off 6 next
// finds nothing pressed, so 6 is restored silently before the fading is refreshed.
void LudoConfigOverlay::_on_value_toggled(int index, bool on) {
  bool any = on;
  for (engine::Button* b : _value_toggles) any |= b->is_pressed();
  // At least one value always stays chosen.
  if (!any) _value_toggles[size_t(index)]->set_pressed_no_signal(true);
  _show_values();
}

void LudoConfigOverlay::_show_values() {
  // The values not chosen fade back.
  for (engine::Button* b : _value_toggles)
    b->set_modulate(b->is_pressed() ? engine::colors::kWhite : engine::Color(1, 1, 1, 0.4f));
}

// Both lists are cleared first so that only what the controls show ends up in them. Untouched
// controls give human_players {1}, starting values {5, 6} and all three rules on.
engine::Ref<LudoSettings> LudoConfigOverlay::build_settings() const {
  auto s = engine::make_ref<LudoSettings>();
  s->human_players.clear();
  for (int i = 0; i < 4; ++i)
    if (!_seat_toggles[size_t(i)]->is_pressed())
      s->human_players.push_back(_seat_toggles[size_t(i)]->player);
  s->starting_dice_values.clear();
  for (int i = 0; i < 6; ++i)
    if (_value_toggles[size_t(i)]->is_pressed()) s->starting_dice_values.push_back(i + 1);
  s->can_jump = _jump_toggle->is_pressed();
  s->may_crash = _crash_toggle->is_pressed();
  s->has_safe_zones = _safe_zone_toggle->is_pressed();
  return s;
}

engine::Dictionary LudoConfigOverlay::_build_start_data() {
  return {{"settings", engine::Variant(build_settings())}};
}

// A null palette leaves the seat colours as they were. Changing the shared style box is followed
// by an explicit redraw of the panel that uses it.
void LudoConfigOverlay::apply_palette(const engine::Ref<Palette>& palette) {
  SoloConfigOverlay::apply_palette(palette);
  if (!palette) return;
  for (int s = 0; s < 4; ++s) {
    _seat_styles[size_t(s)]->set_bg_color(LudoPlayerUtils::get_modulate(*palette, 1 << s));
    _seat_panels[size_t(s)]->queue_redraw();
  }
}

}  // namespace app
