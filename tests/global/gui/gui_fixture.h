#pragma once
// A scene tree with a screen, input and a full-screen root control for widget tests: add
// widgets, step frames, tap, drag and press keys in design units.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "engine/core/scene_tree.h"
#include "engine/input/input_dispatcher.h"
#include "engine/input/input_injector.h"
#include "engine/scene2d/viewport.h"
#include "engine/ui/control.h"
#include "engine/ui/gui.h"

namespace app::testing {

class GuiTest : public ::testing::Test {
 protected:
  GuiTest() {
    viewport.attach_input(input);
    screen = tree.get_root()->add_child(std::make_unique<engine::Control>("Screen"));
    screen->set_anchors_and_offsets_preset(engine::LayoutPreset::kFullRect);
  }

  template <typename T>
  T* add(std::unique_ptr<T> node, engine::Node* parent = nullptr) {
    return (parent ? parent : screen)->add_child(std::move(node));
  }
  template <typename T, typename... A>
  T* make(A&&... args) {
    return add(std::make_unique<T>(std::forward<A>(args)...));
  }
  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) tree.step(1.0 / 60.0);
  }
  void seconds(double s) { frame(int(s * 60 + 0.5)); }

  engine::SceneTree tree;
  engine::Viewport viewport{tree};
  engine::InputDispatcher input{tree};
  engine::InputInjector inject{input};
  engine::Control* screen = nullptr;
};

}  // namespace app::testing
