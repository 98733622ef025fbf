/*
 * Sets up a burst that throws twelve white sparks at once from a small circle in every direction,
 * slows nothing with gravity, and waits switched off until it is told to emit.
 */
#include "game/g_zuma/g_zuma_particles.h"

#include <memory>

#include "engine/render/gradient.h"

namespace app {

ZumaParticles::ZumaParticles() : CPUParticles2D("ZumaParticles") {
  set_emitting(false);
  set_amount(12);
  set_lifetime(0.4);
  set_lifetime_randomness(0.3f);
  set_one_shot(true);
  set_explosiveness(1.0f);
  set_emission_shape(EmissionShape::kCircle);
  set_emission_sphere_radius(12);
  set_direction({0, -1});
  set_spread(180);
  set_gravity({0, 0});
  set_initial_velocity(80, 200);
  set_scale_amount(3, 7);
  // White throughout, so a tint keeps its hue; opacity falls to 0.7 at 70% of a spark's life, then
  // to zero.
  set_color_ramp(engine::make_ref<engine::Gradient>(
      std::vector<float>{0.0f, 0.7f, 1.0f},
      std::vector<engine::Color>{{1, 1, 1, 1}, {1, 1, 1, 0.7f}, {1, 1, 1, 0}}));
}

}  // namespace app
