#pragma once
// A scene tree with input and a screen for control tests: add controls under a full-screen
// root, step frames, tap and drag in design units.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/input/input_dispatcher.h"
#include "engine/input/input_event.h"
#include "engine/input/input_injector.h"
#include "engine/scene2d/canvas_layer.h"
#include "engine/ui/control.h"
#include "engine/ui/gui.h"

namespace engine::ui_test {

// A control that records what reaches it and accepts touches when asked.
class Probe : public Control {
 public:
  explicit Probe(std::string name = "probe", MouseFilter filter = kMouseFilterStop,
                 bool accept = false)
      : Control(std::move(name)), accept(accept) {
    set_mouse_filter(filter);
  }
  void _gui_input(InputEvent& e) override {
    events.push_back(e.duplicate());
    if (accept) accept_event();
  }
  int count(InputEventType type) const {
    int n = 0;
    for (auto& e : events) n += e->get_type() == type;
    return n;
  }
  int presses() const {
    int n = 0;
    for (auto& e : events)
      if (auto* t = e->as<InputEventScreenTouch>()) n += t->pressed;
    return n;
  }
  bool accept;
  std::vector<std::unique_ptr<InputEvent>> events;
};

// Records touches that no control took.
class UnhandledProbe : public Node {
 public:
  void _unhandled_input(InputEvent& e) override {
    if (e.get_type() == InputEventType::kScreenTouch) ++touches;
  }
  int touches = 0;
};

class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    auto r = std::make_unique<Control>("screen");
    screen = tree.get_root()->add_child(std::move(r));
    screen->set_anchors_and_offsets_preset(LayoutPreset::kFullRect);
  }

  template <typename T>
  T* add(std::unique_ptr<T> c, Node* parent = nullptr) {
    return (parent ? parent : screen)->add_child(std::move(c));
  }
  template <typename T, typename... A>
  T* make(A&&... args) {
    return add(std::make_unique<T>(std::forward<A>(args)...));
  }
  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) tree.step(1.0 / 60.0);
  }
  void drag(Vector2 from, Vector2 to, double seconds) { inject.drag(from, to, seconds); }
  void tap(Vector2 p) {
    inject.tap(p);
    frame();
  }
  Gui& gui() { return *Gui::of(&tree); }

  SceneTree tree;
  InputDispatcher input{tree};
  InputInjector inject{input};
  Control* screen = nullptr;
};

}  // namespace engine::ui_test
