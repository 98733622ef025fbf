#pragma once
// A bar filled to the value's ratio, with an optional percentage text. Theme kind
// "ProgressBar": styles "background" and "fill", font_color, font_size.
#include "engine/ui/range.h"

namespace engine {

class ProgressBar : public Range {
 public:
  enum class FillMode { kBeginToEnd, kEndToBegin, kTopToBottom, kBottomToTop };

  explicit ProgressBar(std::string name = {});

  std::string_view get_theme_kind() const override { return "ProgressBar"; }

  void set_fill_mode(FillMode mode);
  FillMode get_fill_mode() const { return _fill; }
  void set_show_percentage(bool on);
  bool is_percentage_shown() const { return _show_percentage; }

  Vector2 get_minimum_size() const override;
  void _draw(Canvas& canvas) override;

 private:
  FillMode _fill = FillMode::kBeginToEnd;
  bool _show_percentage = true;
};

}  // namespace engine
