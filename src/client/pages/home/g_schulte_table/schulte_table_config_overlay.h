#pragma once
// The Schulte Table start panel: the grid size on a slider from 3 to 9 (5 at first).
#include <string>

#include "client/components/solo_config_overlay.h"
#include "engine/ui/label.h"
#include "global/gui/grabber_slider.h"

namespace app {

class SchulteTableConfigOverlay : public SoloConfigOverlay {
 public:
  static constexpr int DEFAULT_SIZE = 5;

  explicit SchulteTableConfigOverlay(std::string name = "SchulteTableConfigOverlay");

  engine::Label* _size_label = nullptr;
  GrabberSlider* _size_slider = nullptr;

  int get_size() const;

  void _ready() override;

 protected:
  engine::Dictionary _build_start_data() override;

 private:
  void _render_label();
};

}  // namespace app
