#pragma once
// A tree with a viewport, input and the drawing pass on a small software frame: 180 x 320
// pixels show the 720 x 1280 design rect at a quarter scale.
#include <gtest/gtest.h>

#include <memory>
#include <string>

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
  CanvasDrawer drawer{tree, viewport, device.get()};
  Image shot;
};

// The fixture drawn by SDL's software renderer (false) or by an offscreen accelerated one
// (true; skipped where there is none). Subclasses call SetUp first and stop when skipped.
// The renderers drawer tests run on: the software one; offscreen GL, whose frame stays as drawn
// so partial frames go straight onto it; and offscreen GL told to forget that, so they go
// through a picture of the frame copied out whole (as on a window whose frames take turns).
enum class Renderer { kSoftware, kGl, kGlPicture };

class RendererFixture : public SceneFixture, public ::testing::WithParamInterface<Renderer> {
 protected:
  void SetUp() override {
    if (GetParam() == Renderer::kSoftware) return;
#if defined(__SANITIZE_ADDRESS__)
    // The software GL driver keeps allocations to the end, which the leak check reports.
    GTEST_SKIP() << "no accelerated renderer under the address sanitizer";
#endif
    gl = make_device(kWidth, kHeight);
    if (!gl) GTEST_SKIP() << "no accelerated renderer";
    drawer.set_device(gl.get());
  }
  RenderDevice* dev() {
    return gl ? gl.get() : device.get();
  }
  // Another device of this test's kind.
  std::unique_ptr<RenderDevice> make_device(int width, int height) const {
    if (GetParam() == Renderer::kSoftware) return RenderDevice::create_software(width, height);
    auto d = RenderDevice::create_offscreen(width, height);
    if (d && GetParam() == Renderer::kGlPicture) d->forget_kept_frame();
    return d;
  }

  std::unique_ptr<RenderDevice> gl;
};

inline const char* renderer_name(Renderer r) {
  switch (r) {
    case Renderer::kSoftware:
      return "Software";
    case Renderer::kGl:
      return "OffscreenGl";
    case Renderer::kGlPicture:
      return "OffscreenGlPicture";
  }
  return "?";
}
inline std::string renderer_test_name(const ::testing::TestParamInfo<Renderer>& info) {
  return renderer_name(info.param);
}
inline void PrintTo(Renderer r, std::ostream* os) {
  *os << renderer_name(r);
}
#define ALL_RENDERERS \
  ::testing::Values(Renderer::kSoftware, Renderer::kGl, Renderer::kGlPicture), renderer_test_name

inline ::testing::AssertionResult near_color(Color got, Color want, float tol = 2.5f / 255) {
  if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol &&
      std::abs(got.b - want.b) <= tol && std::abs(got.a - want.a) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got " << got.to_html(true) << ", want " << want.to_html(true);
}

}  // namespace engine::testing
