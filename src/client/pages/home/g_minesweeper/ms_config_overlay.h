#pragma once
// The Minesweeper configuration panel: a toggle between the normal mode (a difficulty) and the
// challenge mode (rows, mines and a time limit on three sliders). The rows slider's maximum is
// the page's row limit; the mines slider's maximum follows the rows at three tenths of the cells.
#include "client/components/challenge_config_overlay.h"
#include "engine/ui/label.h"
#include "global/gui/grabber_slider.h"

namespace app {

class MsConfigOverlay : public ChallengeConfigOverlay {
 public:
  static constexpr double MIN_TIME_LIMIT = 30;
  static constexpr double MAX_TIME_LIMIT = 15 * 60;
  static constexpr double TIME_LIMIT_STEP = 30;

  explicit MsConfigOverlay(std::string name = "MsConfigOverlay");

  double max_mine_ratio = 0.3;

  GrabberSlider* _rows_slider = nullptr;
  GrabberSlider* _mines_slider = nullptr;
  GrabberSlider* _time_limit_slider = nullptr;
  engine::Label* _rows_label = nullptr;
  engine::Label* _mines_label = nullptr;
  engine::Label* _time_limit_label = nullptr;

  int get_max_row_count() const { return _max_row_count; }
  // Sets the rows slider's range (from min(5, rows) up) and renews its label.
  void set_max_row_count(int rows);
  void _ready() override;

 protected:
  engine::Dictionary _build_start_data() override;

 private:
  void _rows_changed(double rows);
  void _render_labels();

  int _max_row_count = 23;
};

}  // namespace app
