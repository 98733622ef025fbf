// The sliding overlays' two movements and their refusals, the modal panels' confirm and cancel,
// and the loading cover.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/task.h"
#include "global/gui/loading_overlay.h"
#include "global/gui/overlay.h"
#include "global/gui/transition_overlay.h"
#include "global/services/palettes/palette.h"
#include "global/services/tween_manager.h"
#include "overlay_kit_fixture.h"

namespace app::overlay_test {
namespace {

using engine::Vector2;

TEST_F(OverlayKitTest, SlidingInAndOutTakesTheTweenTimeAndRunsWhileThePageIsPaused) {
  auto* tween_manager = add(std::make_unique<TweenManager>());
  tween_manager->enabled = false;  // the overlays animate whatever the animation setting
  auto made = std::make_unique<TransitionOverlay>();
  made->hide_on_ready = true;
  TransitionOverlay* o = add(std::move(made));
  ASSERT_FALSE(o->is_visible());
  tree.set_paused(true);

  engine::Task<> in = o->transit_in_async();
  EXPECT_TRUE(o->is_visible());
  EXPECT_FLOAT_EQ(o->get_offset().y, -1280);  // one visible-screen height above
  seconds(0.25);
  EXPECT_FALSE(in.done());
  EXPECT_GT(o->get_offset().y, -640);  // cubic ease-out: most of the way after half the time
  EXPECT_LT(o->get_offset().y, 0);
  seconds(0.25);
  EXPECT_TRUE(in.done());
  EXPECT_FLOAT_EQ(o->get_offset().y, 0);

  engine::Task<> out = o->transit_out_async();
  seconds(0.25);
  EXPECT_FALSE(out.done());
  EXPECT_GT(o->get_offset().y, 0);
  EXPECT_LT(o->get_offset().y, 640);  // ease-in: less than half the way
  seconds(0.25);
  EXPECT_TRUE(out.done());
  EXPECT_FALSE(o->is_visible());
  EXPECT_FLOAT_EQ(o->get_offset().y, 0);  // back at rest while hidden
}

TEST_F(OverlayKitTest, EachMovementRefusesToStartFromTheStateItLeadsTo) {
  auto* o = add(std::make_unique<TransitionOverlay>());
  // Shown at rest: sliding in returns at once and moves nothing.
  engine::Task<> in = o->transit_in_async();
  EXPECT_TRUE(in.done());
  EXPECT_FALSE(o->is_moving());
  o->hide();
  engine::Task<> out = o->transit_out_async();
  EXPECT_TRUE(out.done());
  EXPECT_FALSE(o->is_moving());
  EXPECT_FLOAT_EQ(o->get_offset().y, 0);

  // Sliding in again while it slides out turns it around; the slide out ends without hiding.
  o->show();
  out = o->transit_out_async();
  seconds(0.2);
  engine::Task<> again = o->transit_out_async();
  EXPECT_TRUE(again.done());  // already leaving
  in = o->transit_in_async();
  EXPECT_TRUE(out.done());
  EXPECT_FALSE(in.done());
  seconds(0.55);
  EXPECT_TRUE(in.done());
  EXPECT_TRUE(o->is_visible());
  EXPECT_FLOAT_EQ(o->get_offset().y, 0);
}

// Closes only once asked to succeed, as the paying panels do.
class PayingOverlay : public ConfirmOverlay {
 public:
  bool pays = false;
  int attempts = 0;

 protected:
  void _confirm() override {
    ++attempts;
    if (pays) ConfirmOverlay::_confirm();
  }
};

TEST_F(OverlayKitTest, AConfirmPanelHidesOnConfirmAndCancelAndShowsAgainAsItWas) {
  auto panel = std::make_unique<ConfirmOverlay>();
  panel->set_title(":NO_SUCH_KEY_TITLE");
  EXPECT_EQ(panel->get_title(), ":NO_SUCH_KEY_TITLE");
  ConfirmOverlay* c = add(std::move(panel));
  EXPECT_EQ(c->_title_label->get_text(), ":NO_SUCH_KEY_TITLE");
  int confirmed = 0, canceled = 0;
  c->confirmed.connect([&] { ++confirmed; });
  c->canceled.connect([&] { ++canceled; });
  frames(2);

  tap(c->_confirm_button);
  EXPECT_EQ(confirmed, 1);
  EXPECT_FALSE(c->is_visible());
  c->show();
  frames(1);
  tap(c->_cancel_button);
  EXPECT_EQ(canceled, 1);
  EXPECT_EQ(confirmed, 1);
  EXPECT_FALSE(c->is_visible());
  c->set_title("Again");
  c->show();
  frames(1);
  EXPECT_EQ(c->get_title(), "Again");
  // The dim takes taps beside the panel: nothing below reacts.
  tap(Vector2(20, 20));
  EXPECT_EQ(under_presses, 0);
  EXPECT_TRUE(c->is_visible());
}

TEST_F(OverlayKitTest, APanelMadeForOneQuestionIsFreedAndAFailedConfirmKeepsItOpen) {
  auto* p = add(std::make_unique<PayingOverlay>());
  p->free_on_exit = true;
  engine::Weak<PayingOverlay> weak(p);
  int confirmed = 0;
  p->confirmed.connect([&] { ++confirmed; });
  frames(2);
  tap(p->_confirm_button);
  EXPECT_EQ(p->attempts, 1);
  EXPECT_TRUE(p->is_visible());
  EXPECT_EQ(confirmed, 0);
  p->pays = true;
  tap(p->_confirm_button);
  EXPECT_EQ(confirmed, 1);
  EXPECT_FALSE(weak.is_valid());
  // Gone, it blocks nothing.
  tap(Vector2(360, 640));
  EXPECT_EQ(under_presses, 1);
}

TEST_F(OverlayKitTest, TheLoadingCoverWaitsItsDelayAndSwallowsTapsUntilHidden) {
  auto* cover = add(std::make_unique<LoadingOverlay>());
  EXPECT_EQ(LoadingOverlay::instance(), cover);
  EXPECT_EQ(cover->get_layer(), 127);
  EXPECT_FALSE(cover->is_visible());
  tap(Vector2(360, 640));
  EXPECT_EQ(under_presses, 1);

  tree.set_paused(true);  // it also works over a paused game
  engine::Task<> shown = cover->show_async();
  EXPECT_TRUE(cover->is_visible());
  EXPECT_FALSE(shown.done());
  seconds(0.2);
  EXPECT_TRUE(shown.done());
  tree.set_paused(false);

  tap(Vector2(360, 640));
  tap(Vector2(30, 1250));
  EXPECT_EQ(under_presses, 1);
  seconds(2);
  EXPECT_TRUE(cover->is_visible());  // stays until hidden
  cover->hide();
  tap(Vector2(360, 640));
  EXPECT_EQ(under_presses, 2);
}

TEST_F(OverlayKitTest, AHeldCoverStaysUpUntilTheLastHoldIsReleased) {
  auto* cover = add(std::make_unique<LoadingOverlay>());
  cover->hold();
  EXPECT_TRUE(cover->is_visible());
  // Another flow's show and hide meanwhile leave it up.
  cover->show();
  cover->hide();
  EXPECT_TRUE(cover->is_visible());
  cover->hold();
  cover->release();
  EXPECT_TRUE(cover->is_visible());
  cover->release();
  EXPECT_FALSE(cover->is_visible());
  EXPECT_EQ(cover->get_hold_count(), 0);
  // A release without a hold changes nothing; hide works again.
  cover->show();
  cover->release();
  EXPECT_TRUE(cover->is_visible());
  cover->hide();
  EXPECT_FALSE(cover->is_visible());
}

TEST_F(OverlayKitTest, PaletteColoursReachThePanelsAndTheCover) {
  auto palette = engine::make_ref<Palette>();
  palette->background_color = engine::Color::from_rgba8(0xf0, 0xe8, 0xd8);
  palette->icon_color = engine::Color::from_rgba8(0x20, 0x30, 0x40);
  auto* cover = add(std::make_unique<LoadingOverlay>());
  cover->apply_palette(palette);
  EXPECT_EQ(cover->_panel->get_color().to_html(),
            Palette::modulate_towards(palette->background_color, 0.25f).to_html());
  EXPECT_EQ(cover->_icon->color.to_html(), palette->icon_color.to_html());
}

}  // namespace
}  // namespace app::overlay_test
