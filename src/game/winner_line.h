#pragma once
// The line drawn across a winning row in the two-player games: a thick anti-aliased segment
// with round ends, drawn with a material whose "albedo" is its colour and whose "ratio" shows
// the part from the first point toward the second (0 nothing, 1 the whole line), so a tween of
// "ratio" draws it on. A change of either redraws the line.
#include <memory>
#include <string>

#include "engine/core/task.h"
#include "engine/render/material.h"
#include "engine/scene2d/line_2d.h"

namespace app {

class WinnerLine;

class WinnerLineMaterial : public engine::Material {
 public:
  engine::Weak<WinnerLine> line;

 protected:
  void _parameter_changed(const std::string& name) override;
};

class WinnerLine : public engine::Line2D {
 public:
  explicit WinnerLine(std::string name = "WinnerLine");

  const std::shared_ptr<WinnerLineMaterial>& line_material() const { return _material; }
  // The end of the shown part: p0 + ratio · (p1 − p0); p0 while there are fewer than two
  // points.
  engine::Vector2 shown_end() const;
  double get_ratio() const;
  void set_ratio(double ratio);
  // Shows the line from one on-screen point to another, each end carried `extension` further
  // out, and draws it on over `time` (cubic easing, out; at once with animations off).
  engine::Task<> draw_async(engine::Vector2 from, engine::Vector2 to, float extension, double time);

  void _draw(engine::Canvas& canvas) override;

 private:
  std::shared_ptr<WinnerLineMaterial> _material;
};

}  // namespace app
