#pragma once
// Children in a row (HBoxContainer) or a column (VBoxContainer), `separation` apart (theme
// constant). Children that expand share the space the others leave, by their stretch ratios;
// when none expands, the alignment places the group at the start, centre or end.
#include <vector>

#include "engine/ui/container.h"

namespace engine {

class BoxContainer : public Container {
 public:
  explicit BoxContainer(bool vertical = false, std::string name = {});

  std::string_view get_theme_kind() const override { return "BoxContainer"; }

  void set_vertical(bool vertical);
  bool is_vertical() const { return _vertical; }
  void set_alignment(BoxAlignment alignment);
  BoxAlignment get_alignment() const { return _alignment; }
  // Shortcut for the "separation" constant override.
  void set_separation(int separation) { add_theme_constant_override("separation", separation); }
  int get_separation() const { return get_theme_constant("separation"); }

  Vector2 get_minimum_size() const override;

 protected:
  void _sort_children() override;

 private:
  bool _vertical;
  BoxAlignment _alignment = BoxAlignment::kBegin;
  std::vector<layout::BoxItem> _items;
  std::vector<float> _pos, _len;
  std::vector<Control*> _kids;
};

class HBoxContainer : public BoxContainer {
 public:
  explicit HBoxContainer(std::string name = {}) : BoxContainer(false, std::move(name)) {}
  std::string_view get_theme_kind() const override { return "HBoxContainer"; }
};

class VBoxContainer : public BoxContainer {
 public:
  explicit VBoxContainer(std::string name = {}) : BoxContainer(true, std::move(name)) {}
  std::string_view get_theme_kind() const override { return "VBoxContainer"; }
};

}  // namespace engine
