#pragma once
// A control that places its children itself. It re-sorts in the layout phase whenever it was
// resized, a child came, went, was shown or hidden, or a child's minimum size or size flags
// changed. Only visible control children take part.
#include "engine/ui/control.h"

namespace engine {

class Container : public Control {
 public:
  Container();
  explicit Container(std::string name);

  std::string_view get_theme_kind() const override { return "Container"; }

  // Asks for the children to be placed again in the layout phase.
  void queue_sort();
  // Places `child` in `rect` (relative to this container) by its size flags.
  void fit_child_in_rect(Control* child, const Rect2& rect);

  // Sent before and after the children are placed.
  Signal<> pre_sort_children;
  Signal<> sort_children;

 protected:
  // Places the children; called from the layout phase.
  virtual void _sort_children() {}
  void _size_changed_hook() override { queue_sort(); }
  void _theme_changed() override { queue_sort(); }
  // Calls fn on each visible control child, in order.
  template <typename F>
  void for_each_sortable(F&& fn) const {
    for (const auto& owned : children())
      if (auto* c = dynamic_cast<Control*>(owned.get()))
        if (c->is_visible()) fn(c);
  }

 private:
  friend class Gui;
  void _do_sort();
};

}  // namespace engine
