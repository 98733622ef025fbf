/*
 * Configures a one-shot particle burst once, in the constructor, and leaves playing it to the base
 * class.
 */
#include "game/g_liquid_sort/liquid_particles.h"

#include <memory>

#include "engine/render/gradient.h"

namespace app {

LiquidParticles::LiquidParticles() : CPUParticles2D("LiquidParticles") {
  // Emission starts off, so building the node shows no splash until something turns it on.
  set_emitting(false);
  set_amount(14);
  set_lifetime(0.45);
  set_lifetime_randomness(0.3f);
  set_one_shot(true);
  set_explosiveness(0.9f);
  set_emission_shape(EmissionShape::kRectangle);
  set_emission_rect_extents({16, 2});
  // Negative y is up on screen, so the droplets start upward and the positive gravity pulls them
  // back down.
  set_direction({0, -1});
  set_spread(55);
  set_gravity({0, 900});
  set_initial_velocity(120, 220);
  set_scale_amount(3, 6);
  // Full colour at first, gone at the end.
  set_color_ramp(engine::make_ref<engine::Gradient>(
      std::vector<float>{0.0f, 0.6f, 1.0f},
      std::vector<engine::Color>{{1, 1, 1, 1}, {1, 1, 1, 0.8f}, {1, 1, 1, 0}}));
}

}  // namespace app
