#pragma once
// A pop-up list of items (text and id; an item can be disabled). A tap on an item sends
// `id_pressed(id)` and `index_pressed(index)` and closes the menu. A long list scrolls.
// Theme kind "PopupMenu": styles "panel" and "hover", font colours, constants item_height,
// item_margin, v_separation.
#include <string>
#include <vector>

#include "engine/ui/popup_panel.h"

namespace engine {

class ScrollContainer;
class PopupMenuList;

class PopupMenu : public PopupPanel {
 public:
  explicit PopupMenu(std::string name = {});

  void add_item(std::string text, int id = -1);
  void set_item_text(int index, std::string text);
  void set_item_disabled(int index, bool disabled);
  void set_item_id(int index, int id);
  int get_item_count() const { return int(_items.size()); }
  const std::string& get_item_text(int index) const;
  int get_item_id(int index) const;
  bool is_item_disabled(int index) const;
  int get_item_index(int id) const;
  void clear();
  // The item drawn as current (ticked), -1 for none.
  void set_current_index(int index);
  int get_current_index() const { return _current; }

  // The list's size for its items (before the screen limits it).
  Vector2 get_content_minimum_size() const;
  // Opens below (or above, when there is no room) `anchor` (design units), at least as wide.
  void popup_for(const Rect2& anchor);

  Signal<int> id_pressed;
  Signal<int> index_pressed;

 private:
  friend class PopupMenuList;
  struct Item {
    std::string text;
    int id = 0;
    bool disabled = false;
  };
  void _changed();
  void _activate(int index);

  std::vector<Item> _items;
  int _current = -1;
  ScrollContainer* _scroll = nullptr;
  PopupMenuList* _list = nullptr;
};

}  // namespace engine
