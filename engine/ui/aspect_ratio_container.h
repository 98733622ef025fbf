/*
 * Holds one ratio, stretch mode and pair of alignments that apply to all sortable children alike,
 * which is why two children with equal minimum sizes get the same rectangle.
 */
#pragma once
// Children sized to a width:height ratio within the container, aligned on each axis.
#include "engine/ui/container.h"

namespace engine {

class AspectRatioContainer : public Container {
 public:
  explicit AspectRatioContainer(std::string name = {});

  std::string_view get_theme_kind() const override { return "AspectRatioContainer"; }

  void set_ratio(float ratio);
  float get_ratio() const { return _ratio; }
  void set_stretch_mode(AspectStretch mode);
  AspectStretch get_stretch_mode() const { return _mode; }
  void set_alignment_horizontal(BoxAlignment a);
  BoxAlignment get_alignment_horizontal() const { return _h_align; }
  void set_alignment_vertical(BoxAlignment a);
  BoxAlignment get_alignment_vertical() const { return _v_align; }

  // The ratio plays no part here, so the result need not have that shape.
  Vector2 get_minimum_size() const override;

 protected:
  void _sort_children() override;

 private:
  // Width over height: 1 is a square, 2 is twice as wide as high.
  float _ratio = 1;
  AspectStretch _mode = AspectStretch::kFit;
  BoxAlignment _h_align = BoxAlignment::kCenter;
  BoxAlignment _v_align = BoxAlignment::kCenter;
};

}  // namespace engine
