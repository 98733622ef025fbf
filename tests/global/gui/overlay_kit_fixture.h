#pragma once
// A scene tree with a screen and input for the overlay kit's tests: a full-screen button under
// the overlays tells whether a tap got through.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/scene_tree.h"
#include "engine/input/input_dispatcher.h"
#include "engine/input/input_injector.h"
#include "engine/scene2d/viewport.h"
#include "engine/ui/button.h"

namespace app::overlay_test {

class OverlayKitTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  OverlayKitTest() {
    viewport.attach_input(input);
    under = tree.get_root()->add_child(std::make_unique<engine::Button>("Under", "under"));
    under->set_anchors_and_offsets_preset(engine::LayoutPreset::kFullRect);
    under->pressed.connect([this] { ++under_presses; });
  }
  template <typename T>
  T* add(std::unique_ptr<T> node) {
    return tree.get_root()->add_child(std::move(node));
  }
  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) tree.step(kFrame);
  }
  void seconds(double s) { frames(int(s / kFrame + 0.5)); }
  void tap(engine::Vector2 p) {
    inject.tap(p);
    frames(2);
  }
  void tap(engine::Control* c) { tap(c->get_screen_rect().get_center()); }

  engine::SceneTree tree;
  engine::Viewport viewport{tree};
  engine::InputDispatcher input{tree};
  engine::InputInjector inject{input};
  engine::Button* under = nullptr;
  int under_presses = 0;
};

}  // namespace app::overlay_test
