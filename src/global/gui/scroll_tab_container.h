#pragma once
// A pager: its box's children are the tabs, side by side (a horizontal box) or stacked (a
// vertical one), and the view scrolls from one tab to another when `current_tab` is written.
// The finger cannot drag between tabs; tab buttons and code change them. Each change sends
// `tab_changed` twice with the same index: once as the scroll starts and once when it has
// ended (until then `current_tab` still reads the previous tab), so a listener that waits for
// the signal right after writing `current_tab` wakes when the scroll is over.
#include <cstdint>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/ui/box_container.h"
#include "engine/ui/scroll_container.h"
#include "engine/util/tween.h"
#include "global/services/scale_receiver.h"

namespace engine {
class Viewport;
}

namespace app {

class ScrollTabContainer : public engine::ScrollContainer, public ScaleReceiver {
 public:
  explicit ScrollTabContainer(std::string name = "ScrollTabContainer");

  // The tab shown when the pager is ready.
  int init_tab = 0;
  // Seconds of the scroll to another tab.
  double tween_time = 0.4;
  // Every scale broadcast makes each tab as wide as the visible screen.
  bool apply_scale_to_tabs = false;

  // The box whose children are the tabs (scene data); unset, the first box child when ready.
  void set_box(engine::BoxContainer* box) { _box = box; }
  engine::BoxContainer* get_box() const { return _box; }
  int get_tab_count() const;

  // The tab last reached.
  int get_current_tab() const { return _current_tab; }
  // Starts a change of tab; an index out of range is logged and changes nothing.
  void set_current_tab(int index);

  // The scroll offsets that show tab `index`.
  engine::Vector2 get_tab_offset(int index) const;
  // Whether a change of tab is scrolling now.
  bool is_changing_tab() const { return _tween && _tween->is_valid(); }

  void apply_scale(double scale) override;

  void _ready() override;
  // The finger never scrolls the pager.
  void _gui_input(engine::InputEvent& event) override {}
  bool _gui_intercept(engine::InputEvent& event) override { return false; }

  engine::Signal<int> tab_changed;

 protected:
  void _control_entered() override;
  void _control_exiting() override;

 private:
  bool _vertical() const { return _box && _box->is_vertical(); }
  void _set_offsets(engine::Vector2 offsets);
  void _jump_to_current_tab();
  void _on_scroll_finished();
  void _listen_to_resizes();
  void _on_window_resized();
  // Sizes the box for its tabs two frames from now, then shows the current tab again.
  engine::Task<> _size_content_async();

  engine::BoxContainer* _box = nullptr;
  int _current_tab = 0;
  int _target_tab = 0;
  engine::Ref<engine::Tween> _tween;
  uint64_t _resize_connection = 0;
  engine::Weak<engine::Viewport> _watched_viewport;
};

}  // namespace app
