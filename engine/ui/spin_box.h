#pragma once
// A number field with a minus and a plus button: the value is a Range's (min, max, step); the
// field shows it (with an optional prefix and suffix) and takes a typed number on Enter or when
// it loses the focus (anything that is not a number restores the shown value).
#include <string>

#include "engine/ui/range.h"

namespace engine {

class LineEdit;
class Button;

class SpinBox : public Range {
 public:
  explicit SpinBox(std::string name = {});

  std::string_view get_theme_kind() const override { return "SpinBox"; }

  LineEdit* get_line_edit() const { return _edit; }
  void set_prefix(std::string prefix);
  void set_suffix(std::string suffix);
  void set_editable(bool on);

  Vector2 get_minimum_size() const override;

 protected:
  void _value_changed(double value) override;
  void _range_changed() override;
  void _size_changed_hook() override;

 private:
  void _show_value();
  void _take_text();
  void _place_children();

  LineEdit* _edit = nullptr;
  Button* _down = nullptr;
  Button* _up = nullptr;
  std::string _prefix, _suffix;
};

}  // namespace engine
