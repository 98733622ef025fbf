#pragma once
// The Bounce page: the world (pillars, player and the camera that follows it) on the default
// canvas, and everything that must stay put while the camera moves (the top bar, the scores,
// the combo, the charge bar and the touch area) on a layer of its own. A finger down on the
// touch area charges a jump and lifting it leaps; the player refuses what its state does not
// allow. The desktop mouse arrives as touch 0, so touches are all the area handles.
#include <cstdint>

#include "client/components/score_end_game_overlay.h"
#include "client/pages/home/g_bounce/bounce_overlays.h"
#include "client/pages/templates/score_game_page.h"
#include "engine/render/style_box.h"
#include "engine/scene2d/camera_2d.h"
#include "engine/scene2d/canvas_layer.h"
#include "engine/ui/label.h"
#include "engine/ui/progress_bar.h"
#include "engine/util/tween.h"
#include "game/g_bounce/g_bounce.h"

namespace app {

// The play field's touch surface.
class BounceTouchArea : public engine::Control {
 public:
  explicit BounceTouchArea(std::string name = "TouchArea");
  engine::Signal<> pressed_down;
  engine::Signal<> released;
  void _gui_input(engine::InputEvent& event) override;
};

class GBouncePage : public ScoreGamePage {
 public:
  static constexpr const char* PATH = "client/pages/home/g_bounce/g_bounce_page";
  static constexpr const char* GAME_NAME = "g_bounce";

  GBouncePage();
  ~GBouncePage() override;

  // --- exported ---
  double _combo_tween_time = 0.25;

  // --- components ---
  GBounce* _game = nullptr;
  engine::Node2D* _world = nullptr;
  PillarManager* _pillar_manager = nullptr;
  BouncePlayer* _player = nullptr;
  engine::Camera2D* _camera = nullptr;
  engine::CanvasLayer* _hud = nullptr;
  engine::Label* _combo_label = nullptr;
  engine::ProgressBar* _charge_bar = nullptr;
  BounceTouchArea* _touch_area = nullptr;
  BounceConfigOverlay* _bounce_config_overlay = nullptr;
  ScoreEndGameOverlay* _bounce_endgame_overlay = nullptr;

  void _ready() override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 private:
  void _show_combo(int64_t combo);

  engine::Ref<Palette> _palette;
  engine::Ref<engine::Tween> _combo_tween;
  uint64_t _combo_serial = 0;
  engine::Ref<engine::StyleBoxFlat> _bar_fill;
  engine::Ref<engine::StyleBoxFlat> _bar_background;
};

}  // namespace app
