#pragma once
// The Dots and Boxes configuration panel: the turn games' seat and difficulty choice, and
// above both sub-panels the number of rows of boxes (3 to 7, 5 by default), which both start
// data carry as "row_count".
#include <string>

#include "client/components/turn_config_overlay.h"
#include "engine/ui/label.h"
#include "global/gui/grabber_slider.h"

namespace app {

class DnbConfigOverlay : public TurnConfigOverlay {
 public:
  static constexpr int MIN_ROWS = 3;
  static constexpr int MAX_ROWS = 7;
  static constexpr int DEFAULT_ROWS = 5;

  explicit DnbConfigOverlay(std::string name = "DnbConfigOverlay");

  // --- components ---
  GrabberSlider* _row_count_slider = nullptr;
  engine::Label* _row_count_label = nullptr;

  int get_row_count() const;
  void _ready() override;

 protected:
  engine::Dictionary _build_pve_start_data() override;
  engine::Dictionary _build_pvp_start_data() override;

 private:
  void _show_row_count();
};

}  // namespace app
