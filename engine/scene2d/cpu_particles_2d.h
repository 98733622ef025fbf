#pragma once
// Particles simulated on the CPU: a fixed set of `amount` slots, each emitted once per cycle of
// `lifetime` seconds (spread over the cycle, or all at once with explosiveness 1). One-shot
// emitters run one cycle, then stop; `finished` fires once when the last particle has died.
// They move in the tree's process phase, so they stop with their node while paused. Nothing is
// allocated per frame: the slots and draw buffers are sized when `amount` changes.
//
// Subclasses that override _process must call CPUParticles2D::_process.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/signal.h"
#include "engine/scene2d/node_2d.h"

namespace engine {

class Curve;
class Gradient;
class Texture;

class CPUParticles2D : public Node2D {
 public:
  enum class EmissionShape { kPoint, kCircle, kRectangle };

  CPUParticles2D();
  explicit CPUParticles2D(std::string name);

  // ---- emission ----
  // Turning it on starts a new cycle (one-shot emitters run again).
  void set_emitting(bool emitting);
  bool is_emitting() const { return _emitting; }
  // At least 1. Changing it drops the particles alive.
  void set_amount(int amount);
  int get_amount() const { return _amount; }
  void set_lifetime(double seconds);
  double get_lifetime() const { return _lifetime; }
  void set_one_shot(bool one_shot) { _one_shot = one_shot; }
  bool get_one_shot() const { return _one_shot; }
  // 0: emissions spread over the cycle; 1: all at its start.
  void set_explosiveness(float ratio);
  float get_explosiveness() const { return _explosiveness; }
  // Each particle lives lifetime * (1 - lifetime_randomness * random).
  void set_lifetime_randomness(float ratio);
  float get_lifetime_randomness() const { return _lifetime_randomness; }
  void set_speed_scale(double scale) { _speed_scale = scale < 0 ? 0 : scale; }
  double get_speed_scale() const { return _speed_scale; }
  // Local: particles move with the node. Global (default): they stay where they were emitted.
  void set_local_coords(bool local) { _local_coords = local; }
  bool get_local_coords() const { return _local_coords; }
  void set_emission_shape(EmissionShape shape) { _shape = shape; }
  EmissionShape get_emission_shape() const { return _shape; }
  void set_emission_sphere_radius(float radius) { _sphere_radius = radius; }
  float get_emission_sphere_radius() const { return _sphere_radius; }
  void set_emission_rect_extents(Vector2 extents) { _rect_extents = extents; }
  Vector2 get_emission_rect_extents() const { return _rect_extents; }

  // ---- motion (angles in degrees) ----
  void set_direction(Vector2 direction) { _direction = direction; }
  Vector2 get_direction() const { return _direction; }
  void set_spread(float degrees) { _spread = degrees; }
  float get_spread() const { return _spread; }
  void set_gravity(Vector2 gravity) { _gravity = gravity; }
  Vector2 get_gravity() const { return _gravity; }
  void set_initial_velocity(float min, float max) {
    _velocity_min = min;
    _velocity_max = max;
  }
  float get_initial_velocity_min() const { return _velocity_min; }
  float get_initial_velocity_max() const { return _velocity_max; }
  void set_angular_velocity(float min, float max) {
    _angular_min = min;
    _angular_max = max;
  }
  // Speed lost per second.
  void set_damping(float min, float max) {
    _damping_min = min;
    _damping_max = max;
  }
  // Initial rotation.
  void set_angle(float min, float max) {
    _angle_min = min;
    _angle_max = max;
  }

  // ---- look ----
  void set_scale_amount(float min, float max) {
    _scale_min = min;
    _scale_max = max;
  }
  float get_scale_amount_min() const { return _scale_min; }
  float get_scale_amount_max() const { return _scale_max; }
  // Multiplies the scale over the particle's life (x from 0 to 1).
  void set_scale_curve(std::shared_ptr<Curve> curve) { _scale_curve = std::move(curve); }
  void set_color(Color color);
  Color get_color() const { return _color; }
  // Multiplies the colour over the particle's life.
  void set_color_ramp(std::shared_ptr<Gradient> ramp) { _color_ramp = std::move(ramp); }
  // Each particle takes a colour sampled at random from it (confetti).
  void set_color_initial_ramp(std::shared_ptr<Gradient> ramp) {
    _color_initial_ramp = std::move(ramp);
  }
  // Without a texture each particle is a 1 x 1 square, scaled.
  void set_texture(std::shared_ptr<Texture> texture);
  const std::shared_ptr<Texture>& get_texture() const { return _texture; }

  // Drops every particle and starts emitting from the beginning.
  void restart();
  int get_active_count() const { return _active; }

  // Random source: every emitter gets its own seed from the default seed and its creation
  // order, so a run with the same app seed repeats exactly.
  void set_seed(uint64_t seed) { _rng = seed ? seed : 1; }
  static void set_default_seed(uint64_t seed);

  Signal<> finished;

  void _process(double delta) override;
  void _draw(Canvas& canvas) override;
  bool draws_at_transform() const override { return _local_coords; }

 private:
  struct Particle {
    Vector2 position;
    Vector2 velocity;
    float rotation = 0;
    float angular_velocity = 0;  // radians per second
    float base_scale = 1;
    float damping = 0;
    Color initial_color;
    float age = 0;
    float lifetime = 1;
    bool active = false;
  };

  float _rand();
  void _spawn(Particle& p, const Transform2D& emitter);
  void _advance(Particle& p, float dt);

  bool _emitting = true;
  int _amount = 8;
  double _lifetime = 1;
  bool _one_shot = false;
  float _explosiveness = 0;
  float _lifetime_randomness = 0;
  double _speed_scale = 1;
  bool _local_coords = false;
  EmissionShape _shape = EmissionShape::kPoint;
  float _sphere_radius = 1;
  Vector2 _rect_extents{1, 1};

  Vector2 _direction{1, 0};
  float _spread = 45;
  Vector2 _gravity{0, 980};
  float _velocity_min = 0, _velocity_max = 0;
  float _angular_min = 0, _angular_max = 0;
  float _damping_min = 0, _damping_max = 0;
  float _angle_min = 0, _angle_max = 0;

  float _scale_min = 1, _scale_max = 1;
  std::shared_ptr<Curve> _scale_curve;
  Color _color;
  std::shared_ptr<Gradient> _color_ramp;
  std::shared_ptr<Gradient> _color_initial_ramp;
  std::shared_ptr<Texture> _texture;

  std::vector<Particle> _particles;
  double _time = 0;  // within the cycle
  int _cycle = 0;
  int _active = 0;
  bool _finish_pending = false;  // `finished` fires when the last particle dies
  uint64_t _rng = 1;

  std::vector<Vector2> _verts, _uvs;
  std::vector<Color> _colors;
  std::vector<int> _indices;
};

}  // namespace engine
