#pragma once
// A one-line text field. A tap focuses it and places the caret (a drag selects); typing comes
// as text events (with the input method's composition shown at the caret while it lasts);
// Left, Right, Home and End move the caret (Shift selects), Backspace and Delete erase, Enter
// sends `text_submitted`, Ctrl+A selects all, Ctrl+C/X/V copy, cut and paste through the
// system clipboard. `text_changed` follows every edit by the user (not set_text). A secret
// field shows dots; a field that is not editable can still be selected and copied.
// Theme kind "LineEdit": styles normal, focus, read_only; colours font_color,
// font_placeholder_color, font_uneditable_color, font_selected_color, caret_color,
// selection_color; constants caret_width, minimum_character_width.
#include <string>

#include "engine/ui/control.h"

namespace engine {

class LineEdit : public Control {
 public:
  explicit LineEdit(std::string name = {});
  ~LineEdit() override;

  std::string_view get_theme_kind() const override { return "LineEdit"; }

  void set_text(std::string text);
  const std::string& get_text() const { return _text; }
  // Shown while empty; ":KEY" texts are translated.
  void set_placeholder(std::string text);
  const std::string& get_placeholder() const { return _placeholder; }
  // In characters; 0 means no limit. Longer texts are cut.
  void set_max_length(int length);
  int get_max_length() const { return _max_length; }
  void set_editable(bool on);
  bool is_editable() const { return _editable; }
  void set_secret(bool on);
  bool is_secret() const { return _secret; }
  void set_secret_character(std::string utf8_char);
  void set_alignment(HorizontalAlignment a);
  void set_select_all_on_focus(bool on) { _select_all_on_focus = on; }

  // Caret and selection, in characters.
  void set_caret_column(int column);
  int get_caret_column() const { return _caret; }
  void select(int from = 0, int to = -1);
  void select_all() { select(0, -1); }
  void deselect();
  bool has_selection() const { return _sel_from != _sel_to; }
  int get_selection_from_column() const { return std::min(_sel_from, _sel_to); }
  int get_selection_to_column() const { return std::max(_sel_from, _sel_to); }
  std::string get_selected_text() const;
  // The composition the input method shows (not part of the text yet).
  const std::string& get_ime_text() const { return _ime; }

  // Edits as the user makes them (they send text_changed).
  void insert_text_at_caret(std::string_view utf8);
  void delete_char_at_caret(bool backwards);
  void delete_selection();
  void copy_selection() const;
  void cut_selection();
  void paste_from_clipboard();

  Vector2 get_minimum_size() const override;
  void _gui_input(InputEvent& event) override;
  void _process(double delta) override;
  void _draw(Canvas& canvas) override;

  Signal<const std::string&> text_changed;
  Signal<const std::string&> text_submitted;
  Signal<const std::string&> text_change_rejected;

 protected:
  void _focus_changed(bool has) override;
  void _size_changed_hook() override { _keep_caret_visible(); }

 private:
  void _rebuild_utf8();
  void _changed_by_user();
  // Advance of every shown character (for caret and hit positions).
  void _measure() const;
  float _x_of(int column) const;
  int _column_at(float local_x) const;
  Rect2 _content_rect() const;
  void _keep_caret_visible();
  void _reset_blink();
  void _update_ime_rect();
  bool _handle_key(const class InputEventKey& k);

  std::u32string _chars;
  std::string _text;
  std::string _placeholder;
  std::string _ime;
  std::u32string _secret_char = U"\u2022";
  int _max_length = 0;
  bool _editable = true;
  bool _secret = false;
  bool _select_all_on_focus = false;
  HorizontalAlignment _align = HorizontalAlignment::kLeft;
  int _caret = 0;
  int _sel_from = 0, _sel_to = 0;
  bool _selecting = false;  // a finger drags a selection
  float _scroll = 0;        // how far the text is moved left to show the caret
  double _blink = 0;
  bool _caret_on = true;
  mutable std::vector<float> _adv;
  mutable bool _adv_dirty = true;
  mutable int _adv_size = 0;
  mutable const void* _adv_font = nullptr;
};

}  // namespace engine
