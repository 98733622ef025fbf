#pragma once
// The Zuma page: score and record at the top, the combo badge below them, and the world (origin
// at the screen's centre) with the track and the shooter under the touch area. The saved game is
// written every second while the game runs (and while a revive runs) and never deleted, so the
// next visit offers the game as it stood at most a second before it ended.
#include <cstdint>
#include <string>
#include <vector>

#include "client/components/score_end_game_overlay.h"
#include "client/pages/home/g_zuma/zuma_config_overlay.h"
#include "client/pages/home/g_zuma/zuma_input_controller.h"
#include "client/pages/templates/score_game_page.h"
#include "engine/core/timer.h"
#include "engine/scene2d/node_2d.h"
#include "engine/ui/label.h"
#include "engine/util/tween.h"
#include "game/g_zuma/g_zuma.h"

namespace app {

class GZumaPage : public ScoreGamePage {
 public:
  static constexpr const char* PATH = "client/pages/home/g_zuma/g_zuma_page";
  static constexpr const char* GAME_NAME = "g_zuma";
  static constexpr double COMBO_TIME = 1.5;

  GZumaPage();
  ~GZumaPage() override;

  // --- exported ---
  float combo_scale_factor = 0.1f;
  float max_combo_scale = 2.0f;
  bool screenshot_mode = false;
  double snapshot_interval = 1.0;

  // --- components ---
  GZuma* _game = nullptr;
  engine::Node2D* _world = nullptr;
  ZumaBoard* _board = nullptr;
  ZumaShooter* _shooter = nullptr;
  engine::Control* _in_game_overlay = nullptr;
  engine::Control* _combo_container = nullptr;
  engine::Label* _combo_label = nullptr;
  engine::Timer* _timer = nullptr;
  ZumaInputController* _input_controller = nullptr;
  ZumaConfigOverlay* _zuma_config_overlay = nullptr;
  ScoreEndGameOverlay* _zuma_endgame_overlay = nullptr;

  // The badge's sequences: "RESET" (at rest, shown), "zoom_in" (a scale pop), "zoom_out"
  // (shrinks away); anything else is ignored.
  void play_badge_animation(const std::string& name);
  const std::string& badge_animation() const { return _badge_animation; }

  void _enter_tree() override;
  void _ready() override;
  void _exit_tree() override;
  void _process(double delta) override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 protected:
  void _on_game_state_changed(Game::State from, Game::State to) override;

 private:
  void _show_combo(int combo);
  void _place_world();

  double _autosave_clock = 0;
  uint64_t _resize_connection = 0;
  std::string _badge_animation;
  engine::Ref<engine::Tween> _badge_tween;
};

}  // namespace app
