#pragma once
// Children left to right, wrapping to a new line when the next one does not fit (HFlow).
// Its minimum height is what its lines need at its current width.
#include <vector>

#include "engine/ui/container.h"

namespace engine {

class FlowContainer : public Container {
 public:
  explicit FlowContainer(std::string name = {});

  std::string_view get_theme_kind() const override { return "FlowContainer"; }

  void set_alignment(BoxAlignment alignment);
  BoxAlignment get_alignment() const { return _alignment; }

  Vector2 get_minimum_size() const override;

 protected:
  void _sort_children() override;

 private:
  void _gather() const;
  BoxAlignment _alignment = BoxAlignment::kBegin;
  mutable std::vector<layout::FlowItem> _items;
  mutable std::vector<Control*> _kids;
  std::vector<Rect2> _rects;
  float _last_height = -1;
};

class HFlowContainer : public FlowContainer {
 public:
  explicit HFlowContainer(std::string name = {}) : FlowContainer(std::move(name)) {}
  std::string_view get_theme_kind() const override { return "HFlowContainer"; }
};

}  // namespace engine
