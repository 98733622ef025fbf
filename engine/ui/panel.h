#pragma once
// Panel draws its "panel" style box; ColorRect fills its rect with a colour. Both stop the
// pointer, so a full-screen dim rect blocks what lies under it.
#include "engine/ui/control.h"

namespace engine {

class Panel : public Control {
 public:
  explicit Panel(std::string name = {});
  std::string_view get_theme_kind() const override { return "Panel"; }
  void _draw(Canvas& canvas) override;
  // Where its flat "panel" box is opaque; a subclass may draw otherwise, so none for it.
  bool get_opaque_rect(Rect2& rect) const override;
};

class ColorRect : public Control {
 public:
  explicit ColorRect(std::string name = {}, Color color = colors::kWhite);
  std::string_view get_theme_kind() const override { return "ColorRect"; }

  void set_color(Color c);
  Color get_color() const { return _color; }

  void _draw(Canvas& canvas) override;
  // Its rect when its colour is opaque; a subclass may draw otherwise, so none for it.
  bool get_opaque_rect(Rect2& rect) const override;

 private:
  Color _color;
};

}  // namespace engine
