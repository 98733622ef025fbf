#pragma once
// Children in rows of `columns` cells. A column is as wide as its widest child and a row as
// tall as its tallest; columns (rows) holding a child that expands share the space left.
// Separations are the theme constants h_separation and v_separation.
#include <vector>

#include "engine/ui/container.h"

namespace engine {

class GridContainer : public Container {
 public:
  explicit GridContainer(std::string name = {});

  std::string_view get_theme_kind() const override { return "GridContainer"; }

  void set_columns(int columns);
  int get_columns() const { return _columns; }

  Vector2 get_minimum_size() const override;

 protected:
  void _sort_children() override;

 private:
  // Column widths and row heights at their minimums; whether each expands.
  void _measure() const;

  int _columns = 1;
  mutable std::vector<float> _col_min, _row_min, _col_pos, _col_len, _row_pos, _row_len;
  mutable std::vector<char> _col_expand, _row_expand;
  mutable std::vector<Control*> _kids;
};

}  // namespace engine
