#pragma once
// A tree with a viewport, input and the drawing pass on a small software frame: 180 x 320
// pixels show the 720 x 1280 design rect at a quarter scale.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/scene_tree.h"
#include "engine/input/input_dispatcher.h"
#include "engine/input/input_injector.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/render_device.h"
#include "engine/scene2d/canvas_drawer.h"
#include "engine/scene2d/canvas_layer.h"
#include "engine/scene2d/node_2d.h"
#include "engine/scene2d/viewport.h"

namespace engine::testing {

// A filled rectangle from the origin.
class Box : public Node2D {
 public:
  Box(std::string name, Vector2 size, Color color)
      : Node2D(std::move(name)), size(size), color(color) {}
  Vector2 size;
  Color color;
  void _draw(Canvas& canvas) override { canvas.draw_rect({{0, 0}, size}, color); }
};

class SceneFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 180, kHeight = 320;

  SceneFixture() { viewport.attach_input(input); }

  Node* root() { return tree.get_root(); }
  template <typename T, typename... A>
  T* add(Node* parent, A&&... args) {
    return parent->add_child(std::make_unique<T>(std::forward<A>(args)...));
  }
  Box* box(Node* parent, const char* name, Rect2 rect, Color color) {
    Box* b = add<Box>(parent, name, rect.size, color);
    b->set_position(rect.position);
    return b;
  }
  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) tree.step(1.0 / 60);
  }
  // The pixel under a design point.
  Color at(Vector2 design) {
    if (drawer.is_dirty() || shot.is_empty()) {
      drawer.draw();
      shot = device->screenshot();
    }
    const float s = viewport.get_stretch_scale();
    return shot.get_pixel(int(design.x * s), int(design.y * s));
  }
  // Draws on the offscreen accelerated renderer from now on; null where it does not start (and
  // under the address sanitizer, where the software GL driver's allocations kept to the end
  // read as leaks).
  RenderDevice* start_offscreen_gl() {
#if !defined(__SANITIZE_ADDRESS__)
    gl = RenderDevice::create_offscreen(kWidth, kHeight);
    if (gl) drawer.set_device(gl.get());
#endif
    return gl.get();
  }
  // Drops the cached picture (after drawing by stepping frames).
  Color fresh(Vector2 design) {
    shot = {};
    return at(design);
  }

  SceneTree tree;
  Viewport viewport{tree, {kWidth, kHeight}};
  InputDispatcher input{tree};
  InputInjector inject{input};
  std::unique_ptr<RenderDevice> device = RenderDevice::create_software(kWidth, kHeight);
  std::unique_ptr<RenderDevice> gl;  // see start_offscreen_gl
  CanvasDrawer drawer{tree, viewport, device.get()};
  Image shot;
};

inline ::testing::AssertionResult near_color(Color got, Color want, float tol = 2.5f / 255) {
  if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol &&
      std::abs(got.b - want.b) <= tol && std::abs(got.a - want.a) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got " << got.to_html(true) << ", want " << want.to_html(true);
}

}  // namespace engine::testing
