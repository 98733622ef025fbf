// The pager: it opens on its initial tab once its content is sized, reports every change of tab
// at the start and at the end of the scroll, refuses indices out of range, never follows the
// finger, and widens its tabs to the screen on a scale broadcast when asked.
#include "global/gui/scroll_tab_container.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/task.h"
#include "engine/ui/button.h"
#include "gui_fixture.h"

namespace app::testing {
namespace {

using engine::Vector2;

class ScrollTabContainerTest : public GuiTest {
 protected:
  // A pager over the whole screen with `tabs` tabs in a box of the given kind.
  ScrollTabContainer* build(int tabs, bool vertical = false, int init_tab = 0) {
    auto pager = std::make_unique<ScrollTabContainer>();
    pager->init_tab = init_tab;
    pager->set_anchors_and_offsets_preset(engine::LayoutPreset::kFullRect);
    box = pager->add_child(std::make_unique<engine::BoxContainer>(vertical, "Box"));
    box->set_separation(0);
    for (int i = 0; i < tabs; ++i) {
      auto* tab = box->add_child(
          std::make_unique<engine::Button>("Tab" + std::to_string(i), "tab " + std::to_string(i)));
      tab->set_h_size_flags(engine::kSizeFill | engine::kSizeExpand);
      tab->set_v_size_flags(engine::kSizeFill | engine::kSizeExpand);
      tab->pressed.connect([this, i] { taps.push_back(i); });
    }
    ScrollTabContainer* p = add(std::move(pager));
    p->tab_changed.connect([this](int i) { changes.push_back(i); });
    return p;
  }
  static Vector2 offsets(const ScrollTabContainer* p) {
    return {p->get_h_scroll(), p->get_v_scroll()};
  }

  engine::BoxContainer* box = nullptr;
  std::vector<int> changes;
  std::vector<int> taps;
};

TEST_F(ScrollTabContainerTest, OpensOnItsInitialTabOnceTheContentIsSized) {
  ScrollTabContainer* p = build(5, false, 2);
  EXPECT_EQ(p->get_current_tab(), 2);
  frame(3);
  EXPECT_FLOAT_EQ(box->get_custom_minimum_size().x, 720 * 5);
  EXPECT_EQ(offsets(p), Vector2(1440, 0));
  EXPECT_TRUE(changes.empty()) << "opening is no change of tab";
  // Each tab is one screen wide.
  EXPECT_FLOAT_EQ(
      box->get_child(2) ? static_cast<engine::Control*>(box->get_child(2))->get_size().x : 0, 720);
}

TEST_F(ScrollTabContainerTest, AChangeReportsTwiceAndReachesTheTabWhenTheScrollEnds) {
  ScrollTabContainer* p = build(5);
  frame(3);
  p->set_current_tab(3);
  EXPECT_EQ(changes, std::vector<int>{3}) << "the first report comes as the scroll starts";
  EXPECT_EQ(p->get_current_tab(), 0) << "until the end, the previous tab";
  seconds(0.2);
  EXPECT_GT(p->get_h_scroll(), 0);
  EXPECT_LT(p->get_h_scroll(), 2160);
  EXPECT_EQ(p->get_current_tab(), 0);
  seconds(0.25);
  EXPECT_EQ(changes, (std::vector<int>{3, 3}));
  EXPECT_EQ(p->get_current_tab(), 3);
  EXPECT_EQ(offsets(p), Vector2(2160, 0));
  seconds(1);
  EXPECT_EQ(changes.size(), 2u);
}

// Waits for the pager's next report right after asking for a tab, as the home page's guide does.
engine::Task<> focus_tab_async(ScrollTabContainer* pager, int index, std::optional<double>* woke,
                               engine::SceneTree* tree) {
  pager->set_current_tab(index);
  co_await pager->tab_changed;
  *woke = tree->get_time();
}

TEST_F(ScrollTabContainerTest, AListenerWaitingRightAfterTheWriteWakesAtTheEndOfTheScroll) {
  ScrollTabContainer* p = build(5);
  frame(3);
  std::optional<double> woke;
  const double start = tree.get_time();
  focus_tab_async(p, 1, &woke, &tree).detach();
  seconds(0.3);
  EXPECT_FALSE(woke.has_value());
  seconds(0.2);
  ASSERT_TRUE(woke.has_value());
  EXPECT_NEAR(*woke - start, 0.4, 1.5 / 60);
  EXPECT_EQ(p->get_current_tab(), 1);
}

TEST_F(ScrollTabContainerTest, AnIndexOutOfRangeIsLoggedAndChangesNothing) {
  ScrollTabContainer* p = build(5, false, 1);
  frame(3);
  for (int bad : {5, -1}) {
    engine::LogCapture log;
    p->set_current_tab(bad);
    EXPECT_TRUE(log.contains(engine::format("Tab index out of range: %d", bad))) << bad;
  }
  seconds(0.5);
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(p->get_current_tab(), 1);
  EXPECT_EQ(offsets(p), Vector2(720, 0));
}

TEST_F(ScrollTabContainerTest, AVerticalBoxScrollsDownwards) {
  ScrollTabContainer* p = build(3, true);
  frame(3);
  EXPECT_FLOAT_EQ(box->get_custom_minimum_size().y, 1280 * 3);
  p->set_current_tab(2);
  seconds(0.5);
  EXPECT_EQ(offsets(p), Vector2(0, 2560));
  EXPECT_EQ(changes, (std::vector<int>{2, 2}));
}

TEST_F(ScrollTabContainerTest, ANewChangeDuringAScrollTakesOver) {
  ScrollTabContainer* p = build(5);
  frame(3);
  p->set_current_tab(4);
  seconds(0.1);
  p->set_current_tab(1);
  seconds(0.6);
  EXPECT_EQ(changes, (std::vector<int>{4, 1, 1}));
  EXPECT_EQ(p->get_current_tab(), 1);
  EXPECT_EQ(offsets(p), Vector2(720, 0));
}

TEST_F(ScrollTabContainerTest, TheFingerCannotDragBetweenTabsButTapsReachThem) {
  ScrollTabContainer* p = build(3);
  frame(3);
  inject.drag({600, 640}, {50, 640}, 0.15);
  seconds(0.8);
  EXPECT_EQ(offsets(p), Vector2(0, 0));
  EXPECT_TRUE(changes.empty());
  // The pager took nothing over: the tab's button kept the touch and fired.
  EXPECT_EQ(taps, std::vector<int>{0});
  inject.tap({360, 640});
  frame(2);
  EXPECT_EQ(taps, (std::vector<int>{0, 0}));
}

TEST_F(ScrollTabContainerTest, AWindowResizeSizesTheContentAgainAndKeepsTheTab) {
  ScrollTabContainer* p = build(4, false, 3);
  frame(3);
  viewport.set_window_size({1280, 1280});  // square: the screen shows 1280 units across
  frame(4);
  EXPECT_FLOAT_EQ(p->get_size().x, 1280);
  EXPECT_FLOAT_EQ(box->get_custom_minimum_size().x, 1280 * 4);
  EXPECT_EQ(offsets(p), Vector2(1280 * 3, 0));
}

TEST_F(ScrollTabContainerTest, AScaleBroadcastWidensTheTabsOnlyWhenAsked) {
  ScrollTabContainer* p = build(3);
  frame(3);
  p->apply_scale(1.2);
  auto* tab = static_cast<engine::Control*>(box->get_child(1));
  EXPECT_FLOAT_EQ(tab->get_custom_minimum_size().x, 0);
  p->apply_scale_to_tabs = true;
  viewport.set_content_scale(1.2f);
  p->apply_scale(1.2);
  EXPECT_FLOAT_EQ(tab->get_custom_minimum_size().x, 600);  // 720 / 1.2
}

TEST_F(ScrollTabContainerTest, EachTabIsShownWhereTheBoxLaidItOut) {
  // A separation and a tab wider than the pager shift every tab after them.
  ScrollTabContainer* p = build(4);
  box->set_separation(10);
  static_cast<engine::Control*>(box->get_child(1))->set_custom_minimum_size({1000, 0});
  frame(4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    p->set_current_tab(i);
    frame(40);
    const auto* tab = static_cast<engine::Control*>(box->get_child(i));
    EXPECT_FLOAT_EQ(offsets(p).x,
                    std::min(tab->get_position().x, box->get_size().x - p->get_size().x));
  }
  // Not where four equal pages would put it.
  const auto* wide = static_cast<engine::Control*>(box->get_child(1));
  EXPECT_FLOAT_EQ(static_cast<engine::Control*>(box->get_child(2))->get_position().x,
                  wide->get_position().x + 1000 + 10);
  EXPECT_NE(static_cast<engine::Control*>(box->get_child(2))->get_position().x, 2 * 720.0f);
}

}  // namespace
}  // namespace app::testing
