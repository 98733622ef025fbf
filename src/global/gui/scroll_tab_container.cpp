#include "global/gui/scroll_tab_container.h"

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/scene2d/viewport.h"
#include "engine/ui/gui.h"

namespace app {

using engine::Vector2;

ScrollTabContainer::ScrollTabContainer(std::string name) : ScrollContainer(std::move(name)) {
  set_horizontal_scroll_mode(ScrollMode::kShowNever);
  set_vertical_scroll_mode(ScrollMode::kShowNever);
}

int ScrollTabContainer::get_tab_count() const {
  return _box ? _box->get_child_count() : 0;
}

Vector2 ScrollTabContainer::get_tab_offset(int index) const {
  // Where the box laid the tab out: its separation and a tab wider than the pager shift the
  // tabs after it. Before the first layout, as if every tab were as wide as the pager.
  if (_box && index >= 0 && index < _box->get_child_count())
    if (auto* tab = dynamic_cast<const engine::Control*>(_box->get_child(index));
        tab && _box->get_size() != Vector2()) {
      const Vector2 at = tab->get_position();
      return _vertical() ? Vector2(0, at.y) : Vector2(at.x, 0);
    }
  const Vector2 size = get_size();
  return _vertical() ? Vector2(0, size.y * float(index)) : Vector2(size.x * float(index), 0);
}

void ScrollTabContainer::_set_offsets(Vector2 offsets) {
  set_h_scroll(offsets.x);
  set_v_scroll(offsets.y);
}

void ScrollTabContainer::_jump_to_current_tab() {
  _set_offsets(get_tab_offset(_current_tab));
}

void ScrollTabContainer::_ready() {
  ScrollContainer::_ready();
  if (!_box) {
    for (const auto& child : children())
      if (auto* box = dynamic_cast<engine::BoxContainer*>(child.get())) {
        _box = box;
        break;
      }
  }
  // The scroll axis follows the box; the other axis holds the tabs at the pager's size.
  set_horizontal_scroll_mode(_vertical() ? ScrollMode::kDisabled : ScrollMode::kShowNever);
  set_vertical_scroll_mode(_vertical() ? ScrollMode::kShowNever : ScrollMode::kDisabled);
  set_mouse_filter(kMouseFilterIgnore);
  _listen_to_resizes();
  // A pager laid out after it was ready (a tab of another pager, sized a frame later) sizes its
  // tabs again once its own size is known.
  resized.connect(this, [this] { _size_content_async().detach(); });
  _current_tab = init_tab;
  _target_tab = init_tab;
  _jump_to_current_tab();
  _size_content_async().detach();
}

void ScrollTabContainer::_control_entered() {
  ScrollContainer::_control_entered();
  // Back in a tree after leaving one: listen again (ready does it the first time).
  if (is_node_ready()) _listen_to_resizes();
}

void ScrollTabContainer::_listen_to_resizes() {
  if (_resize_connection) return;
  if (engine::Viewport* v = engine::Viewport::of(get_tree())) {
    _resize_connection = v->size_changed.connect(this, [this] { _on_window_resized(); });
    _watched_viewport = v;
  }
}

void ScrollTabContainer::_control_exiting() {
  if (engine::Viewport* v = _watched_viewport.get(); v && _resize_connection)
    v->size_changed.disconnect(_resize_connection);
  _resize_connection = 0;
  _watched_viewport = {};
  ScrollContainer::_control_exiting();
}

void ScrollTabContainer::_on_window_resized() {
  _size_content_async().detach();
}

engine::Task<> ScrollTabContainer::_size_content_async() {
  if (!is_inside_tree()) co_return;
  engine::SceneTree* tree = get_tree();
  co_await tree->process_frame;
  if (!is_inside_tree()) co_return;
  co_await tree->process_frame;
  if (!is_inside_tree() || !_box) co_return;
  const Vector2 size = get_size();
  const float count = float(get_tab_count());
  _box->set_custom_minimum_size(_vertical() ? Vector2(0, size.y * count)
                                            : Vector2(size.x * count, 0));
  // The offsets are clamped to the content, which the layout of this frame sizes: jump after.
  tree->call_deferred(
      [this] {
        if (!is_changing_tab()) _jump_to_current_tab();
      },
      this);
}

void ScrollTabContainer::set_current_tab(int index) {
  if (index < 0 || index >= get_tab_count()) {
    engine::log_error("Tab index out of range: %d", index);
    return;
  }
  tab_changed.emit(index);
  // A change that is still scrolling gives way to this one.
  if (_tween) _tween->kill();
  _target_tab = index;
  const Vector2 from(get_h_scroll(), get_v_scroll());
  _tween = create_tween();
  _tween
      ->tween_method(this, &ScrollTabContainer::_set_offsets, from, get_tab_offset(index),
                     tween_time)
      .set_trans(engine::Transition::kCubic)
      .set_ease(engine::EaseType::kOut);
  _tween->tween_callback(this, &ScrollTabContainer::_on_scroll_finished);
}

void ScrollTabContainer::_on_scroll_finished() {
  _tween = nullptr;
  _current_tab = _target_tab;
  tab_changed.emit(_current_tab);
}

void ScrollTabContainer::apply_scale(double) {
  if (!apply_scale_to_tabs || !_box || !get_tree()) return;
  const float width = engine::Gui::of(get_tree())->get_viewport_size().x;
  for (const auto& child : _box->children())
    if (auto* tab = dynamic_cast<engine::Control*>(child.get()))
      tab->set_custom_minimum_size({width, tab->get_custom_minimum_size().y});
}

}  // namespace app
