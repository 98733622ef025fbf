// A home tab's margins follow the zoom; a toggle shows its on picture exactly while pressed.
#include <gtest/gtest.h>

#include "engine/io/app_config.h"
#include "engine/os/os.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "global/gui/tab.h"
#include "global/gui/toggle.h"
#include "global/services/scale_manager.h"
#include "gui_fixture.h"

namespace app::testing {
namespace {

// The tests give a tab a zoom scale, either directly through apply_scale() or through
// ScaleManager, and read the margins back from three nodes: the tab, its title container and its
// inner container. The second fixture below builds toggles with two known textures and compares
// get_icon() with them after taps and direct state changes.
class TabTest : public GuiTest {
 protected:
  // The two containers are assigned after make() has returned the tab, so a scale must be applied
  // after build() for all three nodes to get their margins.
  Tab* build() {
    auto* tab = make<Tab>();
    tab->title_container = add(std::make_unique<engine::MarginContainer>("Title"), tab);
    tab->inner_container = add(std::make_unique<engine::MarginContainer>("Inner"), tab);
    return tab;
  }
  // The bottom margin keeps a fixed 100 on top of the zoomed part: 132 for m = 32 and 164 for m =
  // 64.
  static void expect_margins(const Tab* t, int m) {
    EXPECT_EQ(t->get_margin(engine::kSideTop), m);
    EXPECT_EQ(t->get_margin(engine::kSideLeft), m);
    EXPECT_EQ(t->title_container->get_margin(engine::kSideRight), m);
    EXPECT_EQ(t->inner_container->get_margin(engine::kSideRight), m);
    EXPECT_EQ(t->inner_container->get_margin(engine::kSideBottom), 100 + m);
  }
};

TEST_F(TabTest, MarginsAreNormalAtScaleOneAndZoomedOtherwise) {
  Tab* tab = build();
  struct Case {
    double scale;
    int margin;
  };
  // Starting zoomed makes the 1.0 case prove a change back to 64. The case a millionth above 1
  // must still count as unzoomed, and 0.8 gives the same 32 as 1.2, so the direction of the zoom
  // does not matter.
  for (Case c : {Case{1.2, 32}, Case{1.0, 64}, Case{1.0 + 1e-6, 64}, Case{0.8, 32}}) {
    SCOPED_TRACE(c.scale);
    tab->apply_scale(c.scale);
    expect_margins(tab, c.margin);
  }
}

TEST_F(TabTest, ATabMissingItsInnerPartsSetsItsOwnMargins) {
  // Both container fields are left unset here, so apply_scale() has to cope without them.
  auto* tab = make<Tab>();
  tab->apply_scale(1.2);
  EXPECT_EQ(tab->get_margin(engine::kSideTop), 32);
}

TEST_F(TabTest, ATabThatJoinsWhileZoomedTakesTheZoomedMarginsAFrameAfterItIsReady) {
  engine::os().reset_for_tests();
  engine::AppConfig::set_data({});
  tree.get_root()->add_new_child<ScaleManager>();
  // The zoom is set before the tab exists, so the tab has to pick up the current scale by itself.
  ScaleManager::set_content_scale(&tree, 1.2);
  frame(2);
  Tab* tab = build();
  // Still 0 straight after build(): the margins come a frame later, when both container fields
  // have been assigned.
  EXPECT_EQ(tab->get_margin(engine::kSideTop), 0);
  frame();
  expect_margins(tab, 32);
  ScaleManager::set_content_scale(&tree, 1.0);
  frame(2);
  expect_margins(tab, 64);
  engine::os().reset_for_tests();
}

class ToggleTest : public GuiTest {
 protected:
  ToggleTest() {
    on = engine::make_ref<engine::Texture>(engine::Image(8, 8, engine::colors::kWhite));
    off = engine::make_ref<engine::Texture>(engine::Image(8, 8, engine::colors::kBlack));
  }
  // Every toggle gets the same rectangle, 100 to 180 on both axes, so the tap at (140, 140) hits
  // its centre. With two toggles built, the later one takes the tap.
  Toggle* build(bool pressed) {
    auto t = std::make_unique<Toggle>();
    t->set_on_texture(on);
    t->set_off_texture(off);
    t->set_pressed_no_signal(pressed);
    t->set_position({100, 100});
    t->set_size({80, 80});
    return add(std::move(t));
  }
  engine::Ref<engine::Texture> on, off;
};

TEST_F(ToggleTest, ShowsItsStateFromTheStartAndAfterEveryChange) {
  Toggle* a = build(true);
  Toggle* b = build(false);
  EXPECT_EQ(a->get_icon(), on);
  EXPECT_EQ(b->get_icon(), off);

  int toggles = 0;
  b->toggled.connect([&](bool) { ++toggles; });
  frame();
  inject.tap({140, 140});
  frame();
  EXPECT_TRUE(b->is_pressed());
  EXPECT_EQ(b->get_icon(), on);
  b->set_pressed(false);
  EXPECT_EQ(b->get_icon(), off);
  b->set_pressed(false);  // no change, no signal
  // One signal came from the tap and one from the first set_pressed(false); the repeated call
  // added none.
  EXPECT_EQ(toggles, 2);
  // A silent change shows too.
  b->set_pressed_no_signal(true);
  EXPECT_EQ(b->get_icon(), on);
  EXPECT_EQ(toggles, 2);
}

}  // namespace
}  // namespace app::testing
