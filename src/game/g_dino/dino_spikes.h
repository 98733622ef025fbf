#pragma once
// The spikes and their pool. A spike is a static body that collides (layer OBSTACLES) only
// while it is shown, and hides itself once it leaves the screen. The manager shows a hidden
// spike ahead of the dinosaur at each timeout of its timer, whose durations are drawn at
// random and run in game time.
#include <vector>

#include "engine/core/object.h"
#include "engine/core/timer.h"
#include "engine/physics/physics_body_2d.h"
#include "engine/scene2d/polygon_2d.h"
#include "engine/scene2d/visible_on_screen_notifier_2d.h"
#include "engine/util/random.h"

namespace app {

class Dino;

class DinoSpike : public engine::StaticBody2D {
 public:
  // `outline` is the spike's shape around its origin on the ground line.
  DinoSpike(std::string name, std::vector<engine::Vector2> outline);

  engine::Polygon2D* _polygon = nullptr;
  engine::VisibleOnScreenNotifier2D* _notifier = nullptr;

  // Whether it stands clear of the ground, to be ducked under.
  bool is_raised() const { return _raised; }
  void set_color(engine::Color color) { _polygon->set_color(color); }

  void _ready() override;

 private:
  void _update_layer();
  bool _raised = false;
};

class DinoSpikeManager : public engine::Node {
 public:
  static constexpr float IDLE_POSITION = 9999;

  DinoSpikeManager();

  // --- exported ---
  std::vector<double> durations{2, 3, 4, 5};
  engine::Weak<Dino> dino;
  // How far ahead of the dinosaur a spike appears (the visible width); the game keeps it.
  float spawn_distance = 720;

  // --- components ---
  engine::Timer* _timer = nullptr;
  engine::Node* _pool = nullptr;

  void set_random(engine::Random* random) { _random = random; }
  const std::vector<DinoSpike*>& spikes() const { return _spikes; }

  // Spawns at once and starts the timer with a drawn duration.
  void start();
  void stop() { _timer->stop(); }
  // Every spike to (IDLE_POSITION, 0), shown or hidden as it was.
  void clear();
  // One hidden spike, drawn at random, ahead of the dinosaur and shown; none when every spike
  // is out. The timer restarts either way.
  void spawn();
  void set_color(engine::Color color);

  void _ready() override;

 private:
  double _draw_duration();
  engine::Random* _random = nullptr;
  engine::Random _own_random{1};
  std::vector<DinoSpike*> _spikes;
  std::vector<DinoSpike*> _hidden;  // scratch of spawn
};

}  // namespace app
