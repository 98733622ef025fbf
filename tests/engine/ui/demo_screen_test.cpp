// The demo screen rendered headless at the design size: laid out cleanly, and saved as a
// picture (to $UI_DEMO_SCREENSHOT when set, else demo.png in the build folder).
#include "engine/ui/demo_screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/input/input_injector.h"
#include "engine/render/image.h"
#include "engine/render/render_device.h"
#include "engine/scene2d/app_driver.h"
#include "engine/scene2d/cpu_particles_2d.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"

namespace engine {
namespace {

TEST(DemoScreen, LaysOutWithoutOverlapAndRendersHeadless) {
  AppOptions options;
  options.headless = true;
  options.window_size = {720, 1280};
  AppDriver driver(options);
  ASSERT_TRUE(driver.init());
  Control* demo = driver.tree().get_root()->add_child(make_demo_screen());
  for (int i = 0; i < 4; ++i) driver.step();

  // The column's rows follow one another without overlapping and stay on the screen.
  auto* column = demo->get_node<VBoxContainer>("Margin/Column");
  ASSERT_NE(column, nullptr);
  float bottom = -1;
  for (const auto& owned : column->children()) {
    auto* c = dynamic_cast<Control*>(owned.get());
    ASSERT_NE(c, nullptr);
    Rect2 r = c->get_global_rect();
    EXPECT_GE(r.position.y, bottom) << c->get_name();
    EXPECT_GE(r.position.x, 0) << c->get_name();
    EXPECT_LE(r.end().x, 720) << c->get_name();
    EXPECT_LE(r.end().y, 1280) << c->get_name();
    bottom = r.end().y;
  }
  // Every button's text fits inside it.
  driver.tree().for_each_node([](Node* n) {
    if (auto* b = dynamic_cast<Button*>(n)) {
      EXPECT_GE(b->get_size().x + 0.5f, b->get_combined_minimum_size().x) << b->get_name();
    }
  });

  // A tap on the background fires the burst.
  auto* burst = demo->get_node<CPUParticles2D>("Burst");
  ASSERT_NE(burst, nullptr);
  driver.injector().tap({620, 80});
  for (int i = 0; i < 6; ++i) driver.step();
  EXPECT_GT(burst->get_active_count(), 0);

  ASSERT_NE(driver.device(), nullptr);
  Image shot = driver.device()->screenshot();
  ASSERT_EQ(shot.get_size(), Vector2i(720, 1280));
  const char* env = std::getenv("UI_DEMO_SCREENSHOT");
  const std::string path = env && *env ? env : std::string(APP_BINARY_DIR) + "/demo.png";
  EXPECT_TRUE(shot.save_png(path)) << path;
}

}  // namespace
}  // namespace engine
