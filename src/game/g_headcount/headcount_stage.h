#pragma once
// What Headcount shows: the four groups of people (door, chimney, house, exit) at their places,
// the house in front of the people inside it (a block panel in the background colour filling
// its outline, and the drawing on top) and the count of the last right answer. The places
// follow the visible size of the screen.
#include "engine/scene2d/node_2d.h"
#include "engine/scene2d/polygon_2d.h"
#include "engine/scene2d/sprite_2d.h"
#include "engine/ui/label.h"
#include "game/g_headcount/headcount_rules.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class HeadcountStage : public engine::Node2D, public PaletteReceiver {
 public:
  HeadcountStage();

  // --- components ---
  engine::Node2D* door = nullptr;
  engine::Node2D* chimney = nullptr;
  engine::Node2D* house = nullptr;
  engine::Node2D* exit = nullptr;
  engine::Node2D* house_front = nullptr;  // the block panel and the picture
  engine::Node2D* block_panel = nullptr;  // background colour over the people inside
  engine::Sprite2D* house_picture = nullptr;
  engine::Label* count_label = nullptr;

  const headcount::Places& places() const { return _places; }
  // Moves the groups and the house to the places of `visible_size`.
  void layout(engine::Vector2 visible_size);

  void _ready() override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 private:
  headcount::Places _places;
};

}  // namespace app
