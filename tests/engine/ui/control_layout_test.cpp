// Controls in the tree: anchors against the screen, containers in the layout phase.
#include <gtest/gtest.h>

#include "engine/ui/box_container.h"
#include "engine/ui/center_container.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/margin_container.h"
#include "tests/engine/ui/ui_test_support.h"

namespace engine::ui_test {
namespace {

class ControlLayoutTest : public UiTest {};

TEST_F(ControlLayoutTest, FullRectFillsTheScreenAndAnchoredChildrenFollowResizes) {
  EXPECT_EQ(screen->get_rect(), Rect2(0, 0, 720, 1280));
  auto* bar = make<Control>("bar");
  bar->set_custom_minimum_size({0, 100});
  // The preset turns the minimum height already set into offsets, so the size comes first: the bar
  // is 100 tall and its top lands at 1280 - 100 = 1180.
  bar->set_anchors_and_offsets_preset(LayoutPreset::kBottomWide);
  EXPECT_EQ(bar->get_rect(), Rect2(0, 1180, 720, 100));
  int resized = 0;
  bar->resized.connect([&] { ++resized; });
  // No frame runs between this resize and the next check, so anchored rects have to follow the
  // parent at once, not in the layout phase. The top moves to 1500 - 100 = 1400.
  screen->set_size({720, 1500});
  EXPECT_EQ(bar->get_rect(), Rect2(0, 1400, 720, 100));
  EXPECT_EQ(resized, 0);  // moved, same size
  screen->set_size({800, 1500});
  EXPECT_EQ(bar->get_size().x, 800);
  EXPECT_EQ(resized, 1);
}

TEST_F(ControlLayoutTest, ACentredControlGrowsBothWaysWhenItsMinimumGrows) {
  auto* c = make<Control>("c");
  c->set_custom_minimum_size({100, 100});
  c->set_anchors_and_offsets_preset(LayoutPreset::kCenter);
  EXPECT_EQ(c->get_rect(), Rect2(310, 590, 100, 100));
  int changed = 0;
  c->minimum_size_changed.connect([&] { ++changed; });
  c->set_custom_minimum_size({200, 100});
  frame();  // minimum sizes settle in the layout phase
  EXPECT_EQ(changed, 1);
  // The extra 100 of width is split between both sides, so the left edge moves from 310 to 260 and
  // the centre stays at 360.
  EXPECT_EQ(c->get_rect(), Rect2(260, 590, 200, 100));
}

TEST_F(ControlLayoutTest, ABoxGivesAnExpandingChildTheRemainingSpace) {
  auto* box = make<HBoxContainer>("box");
  box->set_separation(10);
  box->set_rect({0, 0, 600, 80});
  auto* a = add(std::make_unique<Control>("a"), box);
  auto* b = add(std::make_unique<Control>("b"), box);
  auto* c = add(std::make_unique<Control>("c"), box);
  a->set_custom_minimum_size({100, 40});
  b->set_custom_minimum_size({50, 40});
  b->set_h_size_flags(kSizeExpandFill);
  c->set_custom_minimum_size({100, 60});
  c->set_v_size_flags(kSizeShrinkCenter);
  frame();
  // The box has 600 less two separations of 10 and the two fixed widths of 100, which leaves 380
  // for b, well above its minimum of 50. Children with no vertical flag set fill the height of 80,
  // while c keeps its 60 and is centred at (80 - 60) / 2 = 10.
  EXPECT_EQ(a->get_rect(), Rect2(0, 0, 100, 80));
  EXPECT_EQ(b->get_rect(), Rect2(110, 0, 380, 80));
  EXPECT_EQ(c->get_rect(), Rect2(500, 10, 100, 60));
  // Minimums add up along the box with the separations, 100 + 50 + 100 + 20 = 270. Across it the
  // tallest child counts, here 60.
  EXPECT_EQ(box->get_combined_minimum_size(), Vector2(270, 60));
  // Hiding a child gives its space (and separation) to the expanding one.
  a->hide();
  frame();
  EXPECT_EQ(b->get_rect(), Rect2(0, 0, 490, 80));
  // A child's minimum growing re-sorts the box in the next layout phase.
  c->set_custom_minimum_size({200, 60});
  frame();
  // With a still hidden, 600 - 200 - 10 = 390 is left for b.
  EXPECT_EQ(b->get_size().x, 390);
}

TEST_F(ControlLayoutTest, NestedContainersSettleInOneFrame) {
  auto* margin = make<MarginContainer>("m");
  margin->set_margin_all(20);
  margin->set_anchors_and_offsets_preset(LayoutPreset::kFullRect);
  auto* v = add(std::make_unique<VBoxContainer>("v"), margin);
  auto* grid = add(std::make_unique<GridContainer>("g"), v);
  grid->set_columns(3);
  grid->add_theme_constant_override("h_separation", 10);
  grid->add_theme_constant_override("v_separation", 10);
  std::vector<Control*> cells;
  for (int i = 0; i < 7; ++i) {
    auto* cell = add(std::make_unique<Control>("cell"), grid);
    cell->set_custom_minimum_size({100, 50});
    cell->set_h_size_flags(kSizeExpandFill);
    cells.push_back(cell);
  }
  frame();
  // The margins take 20 from each side of 720, leaving 680. Seven cells in three columns need
  // three rows, so the height is 3 * 50 + 2 * 10 = 170. The position is relative to the column,
  // not the screen.
  EXPECT_EQ(grid->get_rect(), Rect2(0, 0, 680, 170));
  // 680 less two separations, shared by three expanding columns.
  EXPECT_EQ(cells[0]->get_rect(), Rect2(0, 0, 220, 50));
  // Index 4 is the second column of the second row: x is 220 + 10 and y is 50 + 10.
  EXPECT_EQ(cells[4]->get_rect(), Rect2(230, 60, 220, 50));
  EXPECT_EQ(cells[6]->get_rect(), Rect2(0, 120, 220, 50));
  EXPECT_EQ(cells[6]->get_global_position(), Vector2(20, 140));
  // The one frame above must settle every nesting level, leaving no layout queued for the next.
  EXPECT_FALSE(gui().is_layout_pending());
}

TEST_F(ControlLayoutTest, CenterContainerCentresAtMinimumSize) {
  auto* center = make<CenterContainer>("center");
  center->set_rect({0, 0, 400, 400});
  auto* child = add(std::make_unique<Control>("child"), center);
  child->set_custom_minimum_size({100, 50});
  frame();
  // The spare space is halved on each axis: (400 - 100) / 2 = 150 and (400 - 50) / 2 = 175.
  EXPECT_EQ(child->get_rect(), Rect2(150, 175, 100, 50));
}

}  // namespace
}  // namespace engine::ui_test
