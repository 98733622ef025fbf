#pragma once
// The Tetris configuration panel: normal or endless (with the endless speed, 1 to 10 rows per
// second), Load for the saved game, and the two settings switches below the choices. Start sends
// {"mode", "speed"}; Load sends {"snapshot"} and keeps it (the page clears it on restart).
#include "client/components/solo_config_overlay.h"
#include "client/pages/home/g_tetris/tetris_settings.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/g_tetris/g_tetris_snapshot.h"
#include "global/gui/grabber_slider.h"
#include "global/gui/toggle.h"

namespace app {

class TetrisConfigOverlay : public SoloConfigOverlay {
 public:
  static constexpr double MIN_SPEED = 1;
  static constexpr double MAX_SPEED = 10;
  static constexpr double START_SPEED = 2;

  explicit TetrisConfigOverlay(std::string name = "TetrisConfigOverlay");

  Toggle* _endless_toggle = nullptr;
  engine::VBoxContainer* _speed_container = nullptr;
  GrabberSlider* _speed_slider = nullptr;
  engine::Label* _speed_label = nullptr;
  engine::Button* _load_button = nullptr;
  TetrisSettings* _settings = nullptr;

  const engine::Ref<TetrisSnapshot>& get_snapshot() const { return _snapshot; }
  // Load is enabled exactly while a snapshot is held.
  void set_snapshot(engine::Ref<TetrisSnapshot> snapshot);

  void _ready() override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 protected:
  engine::Dictionary _build_start_data() override;

 private:
  void _show_speed(double speed);

  engine::Ref<TetrisSnapshot> _snapshot;
};

}  // namespace app
