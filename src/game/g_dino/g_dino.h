#pragma once
// One run of Dino: the dinosaur on a ground that travels with it, the spikes ahead, the score
// growing with game time and the whole tree's time scale growing with the score.
//
// The world is drawn in its own canvas layer below the page, seen through `_camera`: the
// camera is not made the viewport's current one (that would move the page's controls too), so
// the game puts the layer where the camera looks after each physics step, and the parallax
// background scrolls by the same amount.
#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/physics/physics_body_2d.h"
#include "engine/scene2d/camera_2d.h"
#include "engine/scene2d/canvas_layer.h"
#include "engine/scene2d/parallax.h"
#include "engine/scene2d/polygon_2d.h"
#include "engine/util/random.h"
#include "game/g_dino/dino.h"
#include "game/g_dino/dino_spikes.h"
#include "game/game.h"

namespace app {

class Palette;

class GDino : public Game {
 public:
  GDino();
  ~GDino() override;

  // --- exported ---
  double time_scale_normalizer = 500;
  engine::Vector2 camera_offset_ratio{0.25f, -0.35f};

  // --- components ---
  engine::CanvasLayer* _world = nullptr;
  Dino* _dino = nullptr;
  engine::Camera2D* _camera = nullptr;
  engine::StaticBody2D* _ground = nullptr;
  engine::Polygon2D* _ground_line = nullptr;
  DinoSpikeManager* _spike_manager = nullptr;
  engine::ParallaxBackground* _background = nullptr;

  engine::Signal<double> score_updated;
  engine::Signal<double> highscore_updated;
  engine::Signal<> character_grounded;

  double get_score() const { return _score; }
  void set_score(double score);
  double get_highscore() const { return _highscore; }
  void set_highscore(double highscore);

  void set_random(engine::Random* random) { _spike_manager->set_random(random); }

  void run() { _dino->run(); }
  void jump() { _dino->jump(); }
  void duck() { _dino->duck(); }

  void apply_palette(const engine::Ref<Palette>& palette);

  void _ready() override;
  void _exit_tree() override;
  void _process(double delta) override;
  void _physics_process(double delta) override;

 protected:
  engine::Dictionary _get_default_record() override;
  engine::Dictionary _get_reward(const engine::Dictionary& data) override;
  engine::Task<> _do_start_async(engine::Dictionary data) override;
  engine::Task<> _do_stop_async(engine::Dictionary data) override;
  engine::Task<> _do_revive_async(engine::Dictionary data) override;
  engine::Task<> _do_restart_async(engine::Dictionary data) override;

 private:
  void _set_running(bool on);
  void _set_time_scale(double s);
  // Camera and ground to the dinosaur, and the world layer to where the camera looks.
  void _follow();
  void _on_viewport_resized();

  double _score = 0;
  double _highscore = 0;
  float _camera_dx = 0;
  float _ground_dx = 0;
  engine::Vector2 _visible{720, 1280};
  uint64_t _resize_conn = 0;
};

}  // namespace app
