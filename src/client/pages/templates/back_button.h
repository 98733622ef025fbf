#pragma once
// A round flat button with a left chevron, drawn in white so that a tint (the palette's icon
// colour, as a page tints its icons) gives it its colour.
#include "engine/ui/button.h"

namespace app {

class BackButton : public engine::Button {
 public:
  static constexpr float SIZE = 88;

  explicit BackButton(std::string name = "BackButton");
  void _draw(engine::Canvas& canvas) override;
};

}  // namespace app
