#pragma once
// Children fill the container less its margins (theme constants margin_left, margin_top,
// margin_right, margin_bottom; set_margin is a shortcut for their overrides).
#include "engine/ui/container.h"

namespace engine {

class MarginContainer : public Container {
 public:
  explicit MarginContainer(std::string name = {});

  std::string_view get_theme_kind() const override { return "MarginContainer"; }

  void set_margin(Side side, int margin);
  void set_margin_all(int margin);
  int get_margin(Side side) const;

  Vector2 get_minimum_size() const override;

 protected:
  void _sort_children() override;
};

}  // namespace engine
