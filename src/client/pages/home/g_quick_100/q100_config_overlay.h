#pragma once
// The Quick 100 start panel: the hint switch, the challenge switch, the difficulty (normal
// mode), and the number of bubbles and the time limit (challenge mode).
#include <string>

#include "client/components/challenge_config_overlay.h"
#include "client/pages/home/g_quick_100/q100_settings.h"
#include "engine/ui/box_container.h"
#include "engine/ui/label.h"
#include "global/gui/grabber_slider.h"

namespace app {

class Q100ConfigOverlay : public ChallengeConfigOverlay {
 public:
  static constexpr double MIN_COUNT = 10;
  static constexpr double MAX_COUNT = 400;
  static constexpr double COUNT_STEP = 10;
  static constexpr double DEFAULT_COUNT = 50;
  static constexpr double MIN_TIME_LIMIT = 10;
  static constexpr double MAX_TIME_LIMIT = 10 * 60;
  static constexpr double TIME_LIMIT_STEP = 10;
  static constexpr double DEFAULT_TIME_LIMIT = 60;

  explicit Q100ConfigOverlay(std::string name = "Q100ConfigOverlay");

  Q100Settings* _settings = nullptr;
  engine::VBoxContainer* _count_container = nullptr;
  engine::Label* _count_label = nullptr;
  GrabberSlider* _count_slider = nullptr;
  engine::VBoxContainer* _time_limit_container = nullptr;
  engine::Label* _time_limit_label = nullptr;
  GrabberSlider* _time_limit_slider = nullptr;

  void _ready() override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 protected:
  engine::Dictionary _build_start_data() override;

 private:
  void _render_labels();
};

}  // namespace app
