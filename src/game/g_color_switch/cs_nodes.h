#pragma once
// The pieces of a Color Switch column: sensors (coloured trigger areas that end the game for a
// ball of another colour), spinners and paths that carry them, switchers that recolour the ball,
// and the level that roots one file's pieces.
#include <memory>
#include <vector>

#include "engine/core/signal.h"
#include "engine/physics/area_2d.h"
#include "engine/render/curve.h"
#include "engine/scene2d/path_2d.h"
#include "engine/scene2d/visible_on_screen_notifier_2d.h"
#include "engine/util/random.h"
#include "game/g_color_switch/cs_level_data.h"

namespace app {

class Palette;

// The four play colours of a palette (color_1 to color_4), by index; the defaults without one.
engine::Color cs_color(const Palette* palette, int index);

class CsSensor : public engine::Area2D {
 public:
  // Collides with `outline` and shows `drawn` (the outline when empty).
  explicit CsSensor(std::vector<engine::Vector2> outline, int color = 0,
                    const std::vector<engine::Vector2>& drawn = {});

  // --- exported ---
  int color = 0;

  engine::Color get_fill() const { return _fill; }
  const std::vector<engine::Vector2>& get_outline() const { return _outline; }
  void apply_palette(const Palette* palette);

  void _draw(engine::Canvas& canvas) override;

 private:
  std::vector<engine::Vector2> _outline;
  std::vector<std::vector<engine::Vector2>> _pieces;  // convex, for drawing
  engine::Color _fill;
};

class CsSpinner : public engine::Node2D {
 public:
  explicit CsSpinner(std::string name = "CsSpinner") : Node2D(std::move(name)) {}
  // --- exported ---
  double speed = 1;  // rad/s
  void _ready() override { set_physics_process(true); }
  void _physics_process(double delta) override { rotate(float(speed * delta)); }
};

class CsPath : public engine::Path2D {
 public:
  explicit CsPath(std::string name = "CsPath") : Path2D(std::move(name)) {}
  // --- exported ---
  double speed_multiplier = 1;
  engine::Ref<engine::Curve> speed_curve;

  // Its followers: the direct children that follow the path.
  const std::vector<engine::PathFollow2D*>& get_followers() const { return _followers; }
  engine::PathFollow2D* add_follower(float ratio, bool loop);

  void _ready() override { set_physics_process(true); }
  void _physics_process(double delta) override;

 private:
  std::vector<engine::PathFollow2D*> _followers;
};

class CsSwitcher : public engine::Area2D {
 public:
  static constexpr const char* PATH = "game/g_color_switch/cs_switcher";
  static constexpr float RADIUS = 24;
  // The colour of the switcher made last, for the whole run of the app.
  static inline int LAST_COLOR = 0;

  explicit CsSwitcher(std::string name = "CsSwitcher");

  // --- exported ---
  bool external = false;

  int get_color_index() const { return _color_index; }
  engine::Color get_color() const { return _color; }
  // The source of the colour draw (the app's seeded stream); set before it is ready.
  void set_random(engine::Random* random) { _random = random; }
  void apply_palette(const Palette* palette);

  engine::Signal<> triggered;

  void _ready() override;
  void _draw(engine::Canvas& canvas) override;

 private:
  engine::Random* _random = nullptr;
  engine::VisibleOnScreenNotifier2D* _notifier = nullptr;
  int _color_index = -1;
  engine::Color _color;
  engine::Color _wheel[4];
  bool _done = false;
};

class CsPlayer;

class CsLevel : public engine::Node2D {
 public:
  explicit CsLevel(std::string name = "CsLevel");

  // Builds the level's pieces; colours are the palette's (the defaults without one).
  static std::unique_ptr<CsLevel> build(const CsLevelData& data, const Palette* palette);

  float get_height() const { return _height; }
  engine::VisibleOnScreenNotifier2D* get_notifier() const { return _notifier; }
  // Every switcher anywhere below the root.
  std::vector<CsSwitcher*> get_switchers() const;
  std::vector<CsSensor*> get_sensors() const;
  void apply_palette(const Palette* palette);

  engine::Signal<> screen_exited;
  engine::Signal<> sensor_triggered;

 private:
  void _add_nodes(engine::Node* parent, const std::vector<CsNodeData>& nodes,
                  const Palette* palette);
  float _height = 0;
  engine::VisibleOnScreenNotifier2D* _notifier = nullptr;
};

}  // namespace app
