#pragma once
// A button that shows the selected item of a list and opens the list as a pop-up menu below
// it. Choosing an item selects it and sends `item_selected(index)`; select() from code sends
// nothing. Item texts may be ":KEY"s.
#include <string>

#include "engine/ui/button.h"

namespace engine {

class PopupMenu;

class OptionButton : public Button {
 public:
  explicit OptionButton(std::string name = {});

  std::string_view get_theme_kind() const override { return "OptionButton"; }

  void add_item(std::string text, int id = -1);
  void set_item_text(int index, std::string text);
  void set_item_disabled(int index, bool disabled);
  int get_item_count() const;
  const std::string& get_item_text(int index) const;
  int get_item_id(int index) const;
  int get_item_index(int id) const;
  void clear();

  // -1 selects nothing.
  void select(int index);
  int get_selected() const { return _selected; }
  int get_selected_id() const;

  PopupMenu* get_popup() const { return _menu; }
  void show_popup();

  Vector2 get_minimum_size() const override;
  void _draw(Canvas& canvas) override;

  Signal<int> item_selected;

 protected:
  void _pressed() override;

 private:
  int _selected = -1;
  PopupMenu* _menu = nullptr;
};

}  // namespace engine
