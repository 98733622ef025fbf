/*
 * Configures the whole burst in its constructor, with a spark image computed in code instead of
 * loaded. The image and the colour ramp are both white, so the node's modulate alone decides the
 * tint.
 */
#include "resources/particles/boom_particles.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/render/curve.h"
#include "engine/render/gradient.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace app {

using engine::Color;

namespace {

// A round spark with a soft rim, shared by every burst.
const engine::Ref<engine::Texture>& spark_texture() {
  static engine::Ref<engine::Texture> texture = [] {
    constexpr int kSize = 32;
    engine::Image img(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        // Maps pixel centres to -1..1: x = 0 gives about -0.97 and x = 31 about 0.97, which keeps
        // the disc centred.
        const float dx = (float(x) + 0.5f) / kSize * 2 - 1, dy = (float(y) + 0.5f) / kSize * 2 - 1;
        const float d = std::sqrt(dx * dx + dy * dy);
        // Opaque up to d = 0.75, then falling to 0 at d = 1: d = 0.9 gives 0.4. The corners lie
        // beyond 1 and are clamped to 0.
        img.set_pixel(x, y, Color(1, 1, 1, std::clamp((1 - d) * 4, 0.0f, 1.0f)));
      }
    return engine::Texture::create(std::move(img));
  }();
  return texture;
}

}  // namespace

BoomParticles::BoomParticles(std::string name) : CPUParticles2D(std::move(name)) {
  set_amount(28);
  set_lifetime(0.6);
  set_lifetime_randomness(0.35f);
  set_one_shot(true);
  set_explosiveness(1.0f);
  set_emission_shape(EmissionShape::kCircle);
  set_emission_sphere_radius(8);
  set_direction({0, -1});
  set_spread(180);
  set_initial_velocity(260, 620);
  set_gravity({0, 0});
  set_damping(500, 800);
  set_angle(0, 360);
  set_texture(spark_texture());
  set_scale_amount(0.25f, 0.5f);
  auto shrink = std::make_shared<engine::Curve>();
  shrink->add_point({0, 1});
  shrink->add_point({1, 0});
  set_scale_curve(shrink);
  set_color_ramp(std::make_shared<engine::Gradient>(
      std::vector<float>{0.0f, 0.6f, 1.0f},
      std::vector<Color>{Color(1, 1, 1, 1), Color(1, 1, 1, 0.9f), Color(1, 1, 1, 0)}));
  set_emitting(false);
}

}  // namespace app
