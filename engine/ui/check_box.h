#pragma once
// A toggle button drawn as a box (ticked when pressed) followed by its text. Theme kind
// "CheckBox": styles checkbox_unchecked / checkbox_checked, colour check_color, constants
// check_size and h_separation.
#include "engine/ui/button.h"

namespace engine {

class CheckBox : public Button {
 public:
  explicit CheckBox(std::string name = {}, std::string text = {});

  std::string_view get_theme_kind() const override { return "CheckBox"; }

  Vector2 get_minimum_size() const override;
  void _draw(Canvas& canvas) override;
};

}  // namespace engine
