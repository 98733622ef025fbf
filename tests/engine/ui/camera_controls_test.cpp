// Controls under a moved camera: a control in the world moves with it, one in a canvas layer
// (pages, overlays, the HUD) stays where it is, for taps as for drawing.
#include <gtest/gtest.h>

#include "engine/scene2d/camera_2d.h"
#include "engine/scene2d/viewport.h"
#include "engine/ui/button.h"
#include "tests/engine/ui/ui_test_support.h"

namespace engine::ui_test {
namespace {

TEST(CameraControlsTest, LayerControlsStayPutAndWorldControlsMoveWithTheCamera) {
  SceneTree tree;
  InputDispatcher input{tree};
  InputInjector inject{input};
  Viewport viewport{tree, {720, 1280}};
  viewport.attach_input(input);
  auto frame = [&] { tree.step(1.0 / 60); };

  auto* hud = tree.get_root()->add_new_child<CanvasLayer>("hud", 10);
  auto* pause = hud->add_new_child<Button>("pause", "II");
  pause->set_rect({20, 20, 100, 100});
  auto* sign = tree.get_root()->add_new_child<Button>("sign", "Go");
  sign->set_rect({2000, 3000, 100, 100});
  int pauses = 0, signs = 0;
  pause->pressed.connect([&] { ++pauses; });
  sign->pressed.connect([&] { ++signs; });
  auto* camera = tree.get_root()->add_new_child<Camera2D>("camera");
  camera->set_position({2050, 3050});
  frame();

  inject.tap({70, 70});
  frame();
  inject.tap({360, 640});
  frame();
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(signs, 1);

  // The camera moves on: the world button leaves the centre, the HUD button stays.
  camera->translate({0, -400});
  frame();
  inject.tap({360, 640});
  frame();
  inject.tap({360, 1040});
  frame();
  inject.tap({70, 70});
  frame();
  EXPECT_EQ(signs, 2);
  EXPECT_EQ(pauses, 2);
  EXPECT_EQ(pause->get_global_transform_with_canvas().origin, Vector2(20, 20));
}

}  // namespace
}  // namespace engine::ui_test
