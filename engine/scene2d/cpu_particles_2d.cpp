/*
 * Simulates a fixed pool of particle slots and draws the live ones as quads in a single triangle
 * batch. Each _process call ages and moves the live particles, then respawns the slots whose turn
 * in the cycle falls within the frame, and last emits finished if it is due. _spawn fills a slot
 * from random draws and _advance moves it or retires it. _active must match the number of slots
 * flagged active, because both _process and _draw use it to skip work.
 */
#include "engine/scene2d/cpu_particles_2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/canvas.h"
#include "engine/render/curve.h"
#include "engine/render/gradient.h"
#include "engine/render/texture.h"
#include "engine/util/random.h"

namespace engine {

namespace {
uint64_t g_default_seed = 0x9E3779B97F4A7C15ull;
uint64_t g_emitters = 0;

float lerpf(float a, float b, float t) {
  return a + (b - a) * t;
}
}  // namespace

void CPUParticles2D::set_default_seed(uint64_t seed) {
  g_default_seed = seed;
  g_emitters = 0;
}

CPUParticles2D::CPUParticles2D() : CPUParticles2D(std::string()) {}

CPUParticles2D::CPUParticles2D(std::string name) : Node2D(std::move(name)) {
  // The running count gives each emitter a different seed. Resetting it in set_default_seed makes
  // the same creation order yield the same seeds again.
  set_seed(splitmix64(g_default_seed ^ splitmix64(++g_emitters)));
  _particles.resize(size_t(_amount));
}

// A zero state would stay zero through these shifts, which is why set_seed replaces 0 with 1.
float CPUParticles2D::_rand() {
  // xorshift64*: cheap and good enough for looks.
  _rng ^= _rng >> 12;
  _rng ^= _rng << 25;
  _rng ^= _rng >> 27;
  // Keeps the top 24 bits, which a float holds exactly, so the result is in [0, 1) and cannot
  // round up to 1.
  return float((_rng * 0x2545F4914F6CDD1Dull) >> 40) / float(1ull << 24);
}

// Switching off lets live particles run out. The finished signal then comes from a later _process,
// even if none were alive.
void CPUParticles2D::set_emitting(bool emitting) {
  if (emitting == _emitting) return;
  _emitting = emitting;
  if (emitting) {
    _time = 0;
    _cycle = 0;
    _finish_pending = false;
  } else {
    _finish_pending = true;
  }
  queue_redraw();
}

void CPUParticles2D::set_amount(int amount) {
  if (amount < 1) {
    log_error("Particle amount must be at least 1, not %d", amount);
    amount = 1;
  }
  if (amount == _amount) return;
  _amount = amount;
  // Fresh slots are all inactive, so the count goes to zero with them. The buffers below hold four
  // vertices and six indices per quad.
  _particles.assign(size_t(amount), Particle{});
  _active = 0;
  _verts.reserve(size_t(amount) * 4);
  _uvs.reserve(size_t(amount) * 4);
  _colors.reserve(size_t(amount) * 4);
  _indices.reserve(size_t(amount) * 6);
  queue_redraw();
}

void CPUParticles2D::set_lifetime(double seconds) {
  if (!(seconds > 0)) {
    log_error("Particle lifetime must be positive, not %f", seconds);
    return;
  }
  _lifetime = seconds;
}

void CPUParticles2D::set_explosiveness(float ratio) {
  _explosiveness = std::clamp(ratio, 0.0f, 1.0f);
}

void CPUParticles2D::set_lifetime_randomness(float ratio) {
  _lifetime_randomness = std::clamp(ratio, 0.0f, 1.0f);
}

void CPUParticles2D::set_color(Color color) {
  _color = color;
  queue_redraw();
}

void CPUParticles2D::set_texture(std::shared_ptr<Texture> texture) {
  _texture = std::move(texture);
  queue_redraw();
}

void CPUParticles2D::restart() {
  for (auto& p : _particles) p.active = false;
  _active = 0;
  _time = 0;
  _cycle = 0;
  _emitting = true;
  _finish_pending = false;
  queue_redraw();
}

// The order of the _rand() calls is part of the result: adding or moving one changes what a given
// seed produces.
void CPUParticles2D::_spawn(Particle& p, const Transform2D& emitter) {
  const float spread = float(deg_to_rad(_spread));
  const float angle = _direction.angle() + (_rand() * 2 - 1) * spread;
  const float speed = lerpf(_velocity_min, _velocity_max, _rand());
  Vector2 pos;
  switch (_shape) {
    case EmissionShape::kPoint:
      break;
    case EmissionShape::kCircle: {
      const float t = float(kTau) * _rand();
      // Without the root, particles would crowd the centre. A draw of 0.25 gives half the radius,
      // and the inner half-radius disc holds a quarter of the area.
      const float r = _sphere_radius * std::sqrt(_rand());  // uniform over the disc
      pos = Vector2{std::cos(t), std::sin(t)} * r;
      break;
    }
    case EmissionShape::kRectangle:
      pos = {(_rand() * 2 - 1) * _rect_extents.x, (_rand() * 2 - 1) * _rect_extents.y};
      break;
  }
  Vector2 vel = Vector2::from_angle(angle) * speed;
  float rotation = float(deg_to_rad(lerpf(_angle_min, _angle_max, _rand())));
  if (!_local_coords) {
    // Global particles are stored in world space from here on. The velocity is a direction, so it
    // takes the basis without the translation.
    pos = emitter.xform(pos);
    vel = emitter.basis_xform(vel);
    rotation += emitter.get_rotation();
  }
  // The slot may still hold a live particle, for instance when emission was switched on again
  // early; counting it twice would keep _active from returning to zero.
  if (!p.active) ++_active;
  p.active = true;
  p.position = pos;
  p.velocity = vel;
  p.rotation = rotation;
  p.angular_velocity = float(deg_to_rad(lerpf(_angular_min, _angular_max, _rand())));
  p.base_scale = lerpf(_scale_min, _scale_max, _rand());
  p.damping = lerpf(_damping_min, _damping_max, _rand());
  p.initial_color = _color_initial_ramp ? _color_initial_ramp->sample(_rand()) : colors::kWhite;
  p.age = 0;
  p.lifetime = float(_lifetime) * (1 - _lifetime_randomness * _rand());
  if (p.lifetime <= 0) p.lifetime = 1e-4f;
}

void CPUParticles2D::_advance(Particle& p, float dt) {
  p.age += dt;
  if (p.age >= p.lifetime) {
    p.active = false;
    --_active;
    return;
  }
  p.velocity += _gravity * dt;
  if (p.damping > 0) {
    const float v = p.velocity.length();
    const float nv = v - p.damping * dt;
    // Damping stops a particle but never reverses it: speed 10 with damping 40 over 0.5 s would
    // give -10, so the velocity becomes zero.
    p.velocity = nv > 0 && v > 0 ? p.velocity * (nv / v) : Vector2{};
  }
  p.position += p.velocity * dt;
  p.rotation += p.angular_velocity * dt;
}

void CPUParticles2D::_process(double delta) {
  // Taken before the update so that the frame in which the last particle dies still redraws and
  // erases it.
  const bool had = _active > 0;
  const double dt = delta * _speed_scale;
  if (dt > 0 && (_emitting || _active > 0)) {
    // Runs before spawning, so that new particles advance only by their own lateness and not by
    // the whole frame as well.
    for (auto& p : _particles)
      if (p.active) _advance(p, float(dt));

    if (_emitting) {
      const Transform2D emitter = _local_coords ? Transform2D{} : get_global_transform();
      const double prev = _time;
      double now = _time + dt;
      const bool cycle_ends = now >= _lifetime;
      const bool stop = cycle_ends && _one_shot;
      // With lifetime 1, time 0.9 and a step of 0.3, now is 1.2 and wrapped is 0.2. Slots with
      // phase from 0.9 are due in the old cycle, and those below 0.2 in the new one unless the
      // emitter stops.
      const double wrapped = cycle_ends ? std::fmod(now, _lifetime) : now;
      const int n = int(_particles.size());
      for (int i = 0; i < n; ++i) {
        // Four slots over a lifetime of 2 are due at 0, 0.5, 1 and 1.5; explosiveness 0.5 halves
        // these, and 1 puts them all at 0.
        const double phase = double(i) / n * _lifetime * (1.0 - _explosiveness);
        double late = -1;  // how long ago in this frame the particle was due
        if (phase >= prev && phase < now) {
          late = now - phase;
        } else if (cycle_ends && !stop && phase < wrapped) {
          late = wrapped - phase;
        }
        if (late < 0) continue;
        Particle& p = _particles[size_t(i)];
        _spawn(p, emitter);
        // Catches up the time since the slot was due, so that particles spawned in one long frame
        // are spread out rather than bunched. It may already retire a short-lived one.
        _advance(p, float(late));
      }
      if (cycle_ends) {
        ++_cycle;
        _time = wrapped;
        if (stop) {
          _emitting = false;
          _finish_pending = true;
        }
      } else {
        _time = now;
      }
    }
  }
  if (had || _active > 0) queue_redraw();
  if (_finish_pending && !_emitting && _active == 0) {
    // Cleared before the signal, so that whatever state a handler sets by restarting or stopping
    // the emitter is kept.
    _finish_pending = false;
    finished.emit();
  }
}

void CPUParticles2D::_draw(Canvas& canvas) {
  if (_active == 0) return;
  Texture* tex = _texture && _texture->get_width() > 0 ? _texture.get() : nullptr;
  const Vector2 size = tex ? tex->get_size() : Vector2{1, 1};
  // Global particles hold world positions, so their corners are brought back into the node's space
  // before drawing.
  const Transform2D to_local =
      _local_coords ? Transform2D{} : get_global_transform().affine_inverse();

  _verts.clear();
  _uvs.clear();
  _colors.clear();
  _indices.clear();
  static constexpr Vector2 kCorners[4] = {
      {-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  static constexpr Vector2 kUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (const Particle& p : _particles) {
    if (!p.active) continue;
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    float s = p.base_scale;
    if (_scale_curve) s *= _scale_curve->sample_baked(t);
    Color c = _color * p.initial_color;
    if (_color_ramp) c = c * _color_ramp->sample(t);
    const Transform2D xf = Transform2D::make(p.position, p.rotation, {s * size.x, s * size.y});
    // Indices count from this quad's first vertex: the third quad has base 8 and adds 8, 9, 10 and
    // 8, 10, 11.
    const int base = int(_verts.size());
    for (int k = 0; k < 4; ++k) {
      _verts.push_back(to_local.xform(xf.xform(kCorners[k])));
      _uvs.push_back(kUv[k]);
      _colors.push_back(c);
    }
    for (int k : {0, 1, 2, 0, 2, 3}) _indices.push_back(base + k);
  }
  canvas.draw_triangles(_verts, _colors,
                        tex ? std::span<const Vector2>(_uvs) : std::span<const Vector2>(), _indices,
                        tex);
}

}  // namespace engine
