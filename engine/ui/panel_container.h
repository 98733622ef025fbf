#pragma once
// A container that draws its "panel" style box and fits its children in the box's content
// rect. It stops the pointer, like a panel.
#include "engine/ui/container.h"

namespace engine {

class PanelContainer : public Container {
 public:
  explicit PanelContainer(std::string name = {});

  std::string_view get_theme_kind() const override { return "PanelContainer"; }

  Vector2 get_minimum_size() const override;
  void _draw(Canvas& canvas) override;
  // Where its flat "panel" box is opaque; a subclass may draw otherwise, so none for it.
  bool get_opaque_rect(Rect2& rect) const override;

 protected:
  void _sort_children() override;
};

}  // namespace engine
