/*
 * Configures a one-shot particle burst entirely in the constructor and leaves it idle, so firing
 * it later only has to restart the emitter.
 */
#include "global/gui/ribbon.h"

#include <memory>

#include "engine/render/gradient.h"

namespace app {

using engine::Color;

namespace {
Color rgb(int r, int g, int b) {
  return Color(float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, 1.0f);
}
}  // namespace

Ribbon::Ribbon() : CPUParticles2D("Ribbon") {
  set_amount(96);
  set_lifetime(2.4);
  set_lifetime_randomness(0.3f);
  set_one_shot(true);
  set_explosiveness(0.95f);
  set_emission_shape(EmissionShape::kCircle);
  set_emission_sphere_radius(24);
  // Screen y grows downwards: the negative y direction launches the strips up, and the positive y
  // gravity below brings them back.
  set_direction({0, -1});
  set_spread(70);
  set_initial_velocity(700, 1300);
  set_gravity({0, 1400});
  set_damping(300, 500);
  set_angular_velocity(-720, 720);
  set_angle(0, 360);
  set_scale_amount(10, 18);
  // The default palette's accents; each strip takes one of them.
  auto colors = std::make_shared<engine::Gradient>(
      std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f},
      std::vector<Color>{rgb(0xe6, 0x67, 0xa3), rgb(0xfd, 0xcd, 0x14), rgb(0x2c, 0xae, 0xc0),
                         rgb(0x18, 0x6e, 0xb0)});
  // Constant steps keep the accents pure: a strip that picks 0.6 gets the third colour, where
  // blending would mix it with the fourth.
  colors->set_interpolation_mode(engine::Gradient::Interpolation::kConstant);
  set_color_initial_ramp(colors);
  // Fades out over the last part of its life.
  set_color_ramp(std::make_shared<engine::Gradient>(
      std::vector<float>{0.0f, 0.8f, 1.0f},
      std::vector<Color>{Color(1, 1, 1, 1), Color(1, 1, 1, 1), Color(1, 1, 1, 0)}));
  // Idle until fired.
  set_emitting(false);
}

}  // namespace app
