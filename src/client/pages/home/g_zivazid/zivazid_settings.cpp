/*
 * Lets the player set the timing offset with a slider or by tapping along to a metronome. The
 * stored setting is the one source of truth: the slider and calibrate_tap only write to it, and
 * its updated signal brings the new value back through _show_offset to the slider and label. The
 * metronome runs while the calibration popup is visible, and the taps gathered in that time are
 * averaged.
 */
#include "client/pages/home/g_zivazid/zivazid_settings.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "client/components/difficulty_slider.h"
#include "engine/audio/audio_stream.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "game/game_values.h"
#include "global/gui/gui_style.h"
#include "global/services/app_settings_manager.h"
#include "global/services/palettes/palette.h"
#include "global/services/vibration/vibration_manager.h"

namespace app {

ZivazidCalibrationPopup::ZivazidCalibrationPopup(std::string name)
    : AcceptOverlay(std::move(name), Layers::GAME_MENU) {
  set_title(":G_ZIVAZID_CALIBRATION");
  add_text_label("HintLabel", ":G_ZIVAZID_CALIBRATION_HINT");
  _calibrate_button = _content->add_new_child<engine::Button>("CalibrateButton", "校准");
  _calibrate_button->set_custom_minimum_size({0, 160});
  _calibrate_button->add_theme_font_size_override("font_size", gui_style::TITLE_FONT_SIZE);
  _calibrate_button->add_theme_stylebox_override("focus", gui_style::no_focus());
}

ZivazidSettings::ZivazidSettings(std::string name) : PanelContainer(std::move(name)) {
  _style = engine::make_ref<engine::StyleBoxFlat>();
  _style->set_corner_radius_all(16);
  _style->set_content_margin_all(12);
  add_theme_stylebox_override("panel", _style);

  auto* row = add_new_child<engine::HBoxContainer>("Row");
  row->set_separation(12);
  auto* caption = row->add_new_child<engine::Label>("OffsetCaption", ":G_ZIVAZID_OFFSET");
  caption->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  caption->set_custom_minimum_size({0, 56});
  caption->set_vertical_alignment(engine::VerticalAlignment::kCenter);
  // The grabber's knob reaches past the slider's ends.
  row->add_new_child<engine::Control>("KnobRoom")
      ->set_custom_minimum_size({DifficultySlider::KNOB_SIZE / 2, 0});
  _offset_slider = row->add_new_child<GrabberSlider>("OffsetSlider");
  _offset_slider->set_custom_minimum_size({0, 56});
  _offset_slider->set_h_size_flags(engine::kSizeExpandFill);
  _offset_slider->add_knob(DifficultySlider::KNOB_SIZE);
  _offset_slider->set_min(double(MIN_SLIDER));
  _offset_slider->set_max(double(MAX_OFFSET));
  _offset_slider->set_step(1);
  _offset_label = row->add_new_child<engine::Label>("OffsetLabel");
  _offset_label->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  _offset_label->set_custom_minimum_size({96, 0});
  _offset_label->set_horizontal_alignment(engine::HorizontalAlignment::kRight);
  _offset_label->set_vertical_alignment(engine::VerticalAlignment::kCenter);
  _calibration_button = row->add_new_child<engine::Button>("CalibrationButton", "校准");
  _calibration_button->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  _calibration_button->add_theme_stylebox_override("focus", gui_style::no_focus());
  _calibration_button->set_custom_minimum_size({96, 56});

  _calibration_popup = add_new_child<ZivazidCalibrationPopup>();
  // The button belongs to the popup, and this is a shortcut to it for the tap handling here.
  _calibrate_button = _calibration_popup->_calibrate_button;
  _calibration_popup->hide();

  _metronome = add_new_child<engine::AudioStreamPlayer>("Metronome");
  _metronome->set_stream(engine::AudioStream::load(METRONOME));
}

ZivazidSettings::~ZivazidSettings() = default;

// Looked up on each use and null without a settings manager, so each caller checks it. The panel
// then still works but stores nothing.
engine::Setting* ZivazidSettings::_setting() const {
  AppSettingsManager* settings = AppSettingsManager::instance();
  return settings ? settings->get_setting("g_zivazid", "offset") : nullptr;
}

// Gives the signed distance to the nearest beat, taking the stream as four equal beats. For a
// length of 2 s a beat is 0.5 s: a tap at 0.55 is 50 ms late and gives 50, a tap at 0.95 is nearer
// the next beat and gives -50. A tap exactly halfway counts as late.
double ZivazidSettings::deviation_ms(double position, double length) {
  const double beat = length / 4;
  // Written as a negation so that a NaN length is caught together with zero and negative ones.
  if (!(beat > 0)) return 0;
  const double r = std::fmod(std::max(0.0, position), beat);
  return (r <= beat / 2 ? r : r - beat) * 1000.0;
}

int64_t ZivazidSettings::calibrated_offset(const std::vector<double>& samples) {
  if (samples.empty()) return MIN_CALIBRATED;
  const double mean = std::accumulate(samples.begin(), samples.end(), 0.0) / double(samples.size());
  return std::clamp<int64_t>(std::llround(mean), MIN_CALIBRATED, MAX_OFFSET);
}

void ZivazidSettings::_show_offset(int64_t offset) {
  // Set without a signal, because value_changed would write the setting again in answer to its own
  // update.
  _offset_slider->set_value_no_signal(double(offset));
  _offset_label->set_text(engine::format("%d ms", offset));
}

void ZivazidSettings::_ready() {
  _offset_slider->value_changed.connect(this, [this](double v) {
    if (engine::Setting* s = _setting()) s->set_value(int64_t(std::lround(v)));
  });
  if (engine::Setting* s = _setting()) {
    _setting_connection = s->updated.connect(
        this, [this](const engine::Variant& v) { _show_offset(v.as_int(MIN_CALIBRATED)); });
    // The label can show the stored value at once, while the slider has to wait for the deferred
    // call below.
    _offset_label->set_text(engine::format("%d ms", s->get_value().as_int(MIN_CALIBRATED)));
    // The slider takes the stored value once this frame is done (its range is laid out then).
    if (engine::SceneTree* tree = get_tree())
      tree->call_deferred(
          [this] {
            if (engine::Setting* st = _setting()) _show_offset(st->get_value().as_int());
          },
          this);
  }
  _calibration_button->pressed.connect(this, [this] { _calibration_popup->show(); });
  _calibration_popup->visibility_changed.connect(this, [this] { _on_popup_visibility(); });
  _calibrate_button->pressed.connect(this, [this] { calibrate_tap(); });
  // The stream is started again each time it ends, so the beat goes on for as long as the popup is
  // open. Once it is hidden the chain stops by itself.
  _metronome->finished.connect(this, [this] {
    if (_calibration_popup->is_visible()) _metronome->play();
  });
}

// The setting comes from the manager and can outlive this panel, so its signal must not keep a
// handler that uses the panel. The id is cleared so that a second exit does nothing.
void ZivazidSettings::_exit_tree() {
  if (engine::Setting* s = _setting(); s && _setting_connection)
    s->updated.disconnect(_setting_connection);
  _setting_connection = 0;
  _metronome->stop();
  PanelContainer::_exit_tree();
}

void ZivazidSettings::_on_popup_visibility() {
  if (_calibration_popup->is_visible()) {
    _calibrate_button->set_text("校准");
    // Each opening starts a new average, so taps from an earlier try do not pull on this one.
    _samples.clear();
    _metronome->play();
  } else {
    _metronome->stop();
  }
}

void ZivazidSettings::calibrate_tap() {
  const engine::Ref<engine::AudioStream>& stream = _metronome->get_stream();
  // A tap has no beat to be measured against unless the metronome is playing.
  if (!stream || !_metronome->is_playing()) return;
  if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::LIGHT);
  _samples.push_back(deviation_ms(_metronome->get_playback_position(), stream->get_length()));
  const int64_t offset = calibrated_offset(_samples);
  // Each tap stores the new average straight away, so there is no separate confirming step and
  // closing the popup keeps the last value.
  if (engine::Setting* s = _setting()) s->set_value(offset);
  _calibrate_button->set_text(std::to_string(offset) + " ms");
}

void ZivazidSettings::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  // The style box set as override in the constructor is recoloured in place, so no new override is
  // needed.
  _style->set_bg_color(palette->color_4);
  for (engine::Label* l : {_offset_label})
    l->add_theme_color_override("font_color", palette->text_color);
}

}  // namespace app
