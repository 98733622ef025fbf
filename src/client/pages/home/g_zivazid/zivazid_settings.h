#pragma once
// The timing offset panel of the rhythm game: a slider (0 to 500 ms in steps of 1) and its
// "%d ms" label follow the setting "g_zivazid"/"offset", and a calibration pop-up plays a
// metronome of four beats while the player taps along: each tap's distance to the nearest beat
// (positive when late) is sampled, and the mean, clamped to 15..500, becomes the offset.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_stream_player.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "global/gui/grabber_slider.h"
#include "global/gui/overlay.h"
#include "global/services/palettes/palette_receiver.h"

namespace engine {
class Setting;
}

namespace app {

// The calibration pop-up: a hint and one large calibrate button.
class ZivazidCalibrationPopup : public AcceptOverlay {
 public:
  explicit ZivazidCalibrationPopup(std::string name = "CalibrationPopup");
  engine::Button* _calibrate_button = nullptr;
};

class ZivazidSettings : public engine::PanelContainer, public PaletteReceiver {
 public:
  static constexpr const char* METRONOME = "res://resources/audio/sfx/zivazid_metronome.wav";
  static constexpr int64_t MIN_SLIDER = 0;
  static constexpr int64_t MAX_OFFSET = 500;
  static constexpr int64_t MIN_CALIBRATED = 15;

  explicit ZivazidSettings(std::string name = "ZivazidSettings");
  ~ZivazidSettings() override;

  // --- components ---
  GrabberSlider* _offset_slider = nullptr;
  engine::Label* _offset_label = nullptr;
  engine::Button* _calibration_button = nullptr;
  ZivazidCalibrationPopup* _calibration_popup = nullptr;
  engine::Button* _calibrate_button = nullptr;
  engine::AudioStreamPlayer* _metronome = nullptr;

  const std::vector<double>& samples() const { return _samples; }

  // A tap at `position` seconds into a stream of four beats of `length` seconds: its distance to
  // the nearest beat in milliseconds, positive when late.
  static double deviation_ms(double position, double length);
  // The offset of the samples: their mean rounded, clamped to 15..500.
  static int64_t calibrated_offset(const std::vector<double>& samples);

  // One press of the calibrate button.
  void calibrate_tap();

  void _ready() override;
  void _exit_tree() override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 private:
  engine::Setting* _setting() const;
  void _show_offset(int64_t offset);
  void _on_popup_visibility();

  std::vector<double> _samples;
  uint64_t _setting_connection = 0;
  engine::Ref<engine::StyleBoxFlat> _style;
};

}  // namespace app
