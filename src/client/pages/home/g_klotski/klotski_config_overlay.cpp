/*
 * Builds the start panel's options and keeps exactly one tile as the current choice. A press
 * reaches choose through the button group and either becomes current through _make_current or, if
 * locked, waits in _pending for the unlock panel's answer. The current tile decides the size limit
 * and the texture in the start data. Load bypasses those options and emits start_requested with
 * the stored snapshot.
 */
#include "client/pages/home/g_klotski/klotski_config_overlay.h"

#include <cmath>

#include "client/components/difficulty_slider.h"
#include "engine/i18n/translation_server.h"
#include "game/g_klotski/g_klotski.h"
#include "game/game_values.h"
#include "game/mode.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"
#include "global/services/skins/skin_manager.h"

namespace app {

namespace {
constexpr float kChoiceSize = 150;
}  // namespace

KlotskiConfigOverlay::KlotskiConfigOverlay(std::string name) : SoloConfigOverlay(std::move(name)) {
  title = ":G_KLOTSKI_TITLE";
  _size_label = _options->add_new_child<engine::Label>("SizeLabel");
  _size_label->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  _labels.push_back(_size_label);
  _size_slider = _options->add_new_child<GrabberSlider>("SizeSlider");
  _size_slider->set_custom_minimum_size({0, 56});
  _size_slider->add_knob(DifficultySlider::KNOB_SIZE);
  _size_slider->set_min(KlotskiRules::MIN_SIZE);
  _size_slider->set_max(number_max_size);
  _size_slider->set_step(1);
  // Set after the limits, so that 4 falls inside a range already in force.
  _size_slider->set_value(4);

  _challenge_toggle = _options->add_new_child<Toggle>("ChallengeToggle");
  _challenge_toggle->set_toggle_mode(true);
  _challenge_toggle->use_switch_pictures();
  _challenge_toggle->set_text(":KLOTSKI_CHALLENGE");
  _challenge_toggle->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  _challenge_toggle->set_custom_minimum_size({0, 56});
  _challenge_toggle->set_text_alignment(engine::HorizontalAlignment::kLeft);
  _icons.push_back(_challenge_toggle);

  _grid = _options->add_new_child<engine::GridContainer>("TextureGrid");
  _grid->set_columns(4);
  _grid->add_theme_constant_override("h_separation", 12);
  _grid->add_theme_constant_override("v_separation", 12);
  // The group is shared by the numbers tile and the picture tiles added in _ready, which makes
  // them one exclusive choice.
  _group = engine::make_ref<engine::ButtonGroup>();
  _number_toggle = _grid->add_new_child<KlotskiTextureToggle>("NumberToggle");
  _number_toggle->set_custom_minimum_size({kChoiceSize, kChoiceSize});
  _number_toggle->set_toggle_mode(true);
  _number_toggle->set_button_group(_group);
  // Having no skin is what marks the numbers choice: _make_current and _build_start_data both test
  // for it.
  _number_toggle->set_skin(nullptr);
  _number_toggle->set_custom_text(":KLOTSKI_NUMBERS");
  _number_toggle->set_pressed_no_signal(true);
  // From here on _current is never null, and choose relies on that when it presses the old choice
  // again.
  _current = _number_toggle;

  _load_button = _options->add_new_child<engine::Button>("LoadButton", ":LOAD");
  _load_button->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  _load_button->set_custom_minimum_size({0, 96});
  _load_button->set_disabled(true);

  // Above this panel, on its own layer: the panel's layer is the start panel's.
  _unlock_overlay = add_new_child<KlotskiUnlockOverlay>();
  _unlock_overlay->set_layer(Layers::CONFIG);
}

void KlotskiConfigOverlay::_ready() {
  SoloConfigOverlay::_ready();
  if (SkinManager* skins = SkinManager::instance()) {
    int i = 0;
    for (const auto& skin : skins->get_skins_by_type("g_klotski")) {
      // Skins that need no unlocking get no tile. The counter moves only for tiles that are added,
      // so their names run without gaps.
      if (!skin || !skin->need_unlock) continue;
      auto* t = _grid->add_new_child<KlotskiTextureToggle>("TextureToggle" + std::to_string(i++));
      t->set_custom_minimum_size({kChoiceSize, kChoiceSize});
      t->set_toggle_mode(true);
      t->set_button_group(_group);
      t->set_skin(skin);
      // A picture choice credits its author and offers no credits panel.
      t->_credits_button->hide();
      const auto authors = skin->get_authors();
      // Only the first author is named; an empty list leaves the label blank.
      t->_author_label->set_text(authors.empty() ? "" : "@" + authors.front());
      _texture_toggles.push_back(t);
    }
  }
  // A button of another type casts to null, which choose treats as no change.
  _group->pressed.connect(
      this, [this](engine::BaseButton* b) { choose(dynamic_cast<KlotskiTextureToggle*>(b)); });
  _unlock_overlay->responded.connect(this, [this](bool ok) {
    KlotskiTextureToggle* t = _pending;
    // Cleared before anything else, so one answer settles one request and a refusal leaves nothing
    // waiting.
    _pending = nullptr;
    if (!ok || !t) return;
    // Unlocking comes first because choose tests locked() and would open the panel again. If
    // set_pressed has already led to choose through the group, the last call finds the tile
    // current and merely keeps it pressed.
    t->unlock();
    t->set_pressed(true);
    choose(t);
  });
  _size_slider->value_changed.connect(this, [this](double) { _show_size(); });
  _load_button->pressed.connect(this, [this] {
    if (!_snapshot) return;
    engine::Dictionary data{{"snapshot", engine::Variant(_snapshot)}};
    // When no skin is found for the saved id, the "texture" entry is left out.
    if (auto skin = GKlotski::find_skin(_snapshot->texture_id)) data["texture"] = skin;
    start_requested.emit(data);
  });
  // The slider got its value before the signal was connected, so the label needs this first text.
  _show_size();
}

void KlotskiConfigOverlay::choose(KlotskiTextureToggle* t) {
  // Pressing the current tile again must not leave the group without a choice, so its pressed look
  // is restored.
  if (!t || t == _current) {
    if (_current) _current->set_pressed_no_signal(true);
    return;
  }
  if (t->locked()) {
    // The locked choice does not stay selected; the unlock panel decides.
    t->set_pressed_no_signal(false);
    _current->set_pressed_no_signal(true);
    _pending = t;
    _unlock_overlay->set_skin(t->get_skin());
    _unlock_overlay->show();
    return;
  }
  _make_current(t);
}

void KlotskiConfigOverlay::_make_current(KlotskiTextureToggle* t) {
  _current = t;
  t->set_pressed_no_signal(true);
  // With the slider at 8, choosing a picture lowers the limit to 6 and the value to 6. Going back
  // to numbers raises the limit to 9, but the value stays 6.
  const int max = t->get_skin() ? texture_max_size : number_max_size;
  _size_slider->set_max(max);
  if (_size_slider->get_value() > max) _size_slider->set_value(max);
  _show_size();
}

void KlotskiConfigOverlay::_show_size() {
  _size_label->set_text(engine::tr(":KLOTSKI_SIZE") + ": " +
                        std::to_string(std::lround(_size_slider->get_value())));
}

void KlotskiConfigOverlay::set_snapshot(engine::Ref<KlotskiSnapshot> snapshot) {
  _snapshot = std::move(snapshot);
  _load_button->set_disabled(!_snapshot);
}

engine::Dictionary KlotskiConfigOverlay::_build_start_data() {
  engine::Dictionary data{
      {"size", int64_t(std::lround(_size_slider->get_value()))},
      {"mode", engine::Variant(_challenge_toggle->is_pressed() ? Mode::CHALLENGE : Mode::NORMAL)}};
  // For the numbers choice the key is absent, not present with a null value.
  if (_current && _current->get_skin()) data["texture"] = _current->get_skin();
  return data;
}

void KlotskiConfigOverlay::apply_palette(const engine::Ref<Palette>& palette) {
  SoloConfigOverlay::apply_palette(palette);
  if (!palette) return;
  // Applied after the base's colours, so this one holds for the switch text.
  _challenge_toggle->add_theme_color_override("font_color", palette->icon_color);
}

}  // namespace app
