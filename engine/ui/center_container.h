#pragma once
// Children at their minimum size in the centre (or centred on the top-left corner).
#include "engine/ui/container.h"

namespace engine {

class CenterContainer : public Container {
 public:
  explicit CenterContainer(std::string name = {});

  std::string_view get_theme_kind() const override { return "CenterContainer"; }

  void set_use_top_left(bool on);
  bool is_using_top_left() const { return _use_top_left; }

  Vector2 get_minimum_size() const override;

 protected:
  void _sort_children() override;

 private:
  bool _use_top_left = false;
};

}  // namespace engine
