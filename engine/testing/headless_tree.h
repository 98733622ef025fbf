#pragma once
// A scene tree driven by a virtual clock, for tests: advance by frames or seconds and inspect.
#include <functional>

#include "engine/core/scene_tree.h"

namespace engine::testing {

class HeadlessTree {
 public:
  explicit HeadlessTree(double fps = 60) : _frame(1.0 / fps) {}

  SceneTree& tree() { return _tree; }
  Node* root() { return _tree.get_root(); }
  double frame_time() const { return _frame; }

  void advance_frames(int n) {
    for (int i = 0; i < n; ++i) _tree.step(_frame);
  }
  // Whole frames covering `seconds` of virtual time.
  void advance_seconds(double seconds) {
    int n = int(seconds / _frame + 0.5);
    advance_frames(n);
  }
  // Steps until pred holds or max_seconds pass; returns whether it held.
  bool advance_until(const std::function<bool()>& pred, double max_seconds = 10) {
    int limit = int(max_seconds / _frame + 0.5);
    for (int i = 0; i < limit; ++i) {
      if (pred()) return true;
      _tree.step(_frame);
    }
    return pred();
  }

 private:
  double _frame;
  SceneTree _tree;
};

}  // namespace engine::testing
