#pragma once
// A multi-line text field, kept simple: lines split at newlines (no wrapping), a caret moved
// by taps and the arrow keys, typing and the input method's committed text, Enter for a new
// line, Backspace and Delete, paste, and a vertical scroll that follows the caret. Theme kind
// "TextEdit" (as LineEdit).
#include <string>
#include <vector>

#include "engine/ui/control.h"

namespace engine {

class TextEdit : public Control {
 public:
  explicit TextEdit(std::string name = {});

  std::string_view get_theme_kind() const override { return "TextEdit"; }

  void set_text(std::string text);
  const std::string& get_text() const { return _text; }
  void set_placeholder(std::string text);
  void set_editable(bool on);
  bool is_editable() const { return _editable; }
  int get_line_count() const;
  std::string get_line(int line) const;
  void set_caret(int line, int column);
  int get_caret_line() const { return _line; }
  int get_caret_column() const { return _column; }
  void insert_text_at_caret(std::string_view utf8);

  Vector2 get_minimum_size() const override;
  void _gui_input(InputEvent& event) override;
  void _draw(Canvas& canvas) override;

  Signal<> text_changed;

 protected:
  void _focus_changed(bool has) override;

 private:
  void _rebuild();
  float _line_height() const;
  Rect2 _content_rect() const;
  void _keep_caret_visible();

  std::vector<std::u32string> _lines{std::u32string()};
  std::string _text;
  std::string _placeholder;
  bool _editable = true;
  int _line = 0, _column = 0;
  float _scroll = 0;
};

}  // namespace engine
