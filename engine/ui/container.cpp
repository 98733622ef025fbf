/*
 * Gives containers their shared sorting steps: a request is queued with the Gui, and _do_sort()
 * later runs the subclass's _sort_children() between two signals.
 */
#include "engine/ui/container.h"

#include "engine/ui/gui.h"

namespace engine {

Container::Container() : Container(std::string()) {}

Container::Container(std::string name) : Control(std::move(name)) {
  set_mouse_filter(kMouseFilterPass);
}

void Container::queue_sort() {
  // Without a Gui the request is dropped; Control::_on_entered() queues one on entering the tree.
  if (Gui* g = get_gui()) g->queue_sort(this);
}

void Container::fit_child_in_rect(Control* child, const Rect2& rect) {
  if (!child || child->get_parent() != this) return;
  child->_set_rect_from_layout(layout::fit_in_cell(child->get_combined_minimum_size(),
                                                   child->get_h_size_flags(),
                                                   child->get_v_size_flags(), rect));
}

void Container::_do_sort() {
  pre_sort_children.emit();
  _sort_children();
  sort_children.emit();
}

}  // namespace engine
