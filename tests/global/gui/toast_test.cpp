// A toast's life (0.2 s growing, its duration, 0.2 s shrinking, then freed), also while the tree
// is paused, and the manager's answer to whether one is on screen.
#include <gtest/gtest.h>

#include <memory>

#include "engine/i18n/translation_server.h"
#include "global/gui/toast.h"
#include "global/services/palettes/palette.h"
#include "global/services/toast_manager.h"
#include "overlay_kit_fixture.h"

namespace app::overlay_test {
namespace {

using engine::Vector2;

// Each test makes toasts through one ToastManager and steps frames by hand, so lifetimes are
// counted in frames at 60 a second. is_displaying_toast() tells when the layer is empty, and
// frames_until_gone() turns that into a frame count.
class ToastTest : public OverlayKitTest {
 protected:
  // The translations and the English locale must be in place before a toast is made, because one
  // test compares the displayed text of a key.
  void SetUp() override {
    engine::TranslationServer::get().load_dir();
    engine::TranslationServer::get().set_locale("en");
    toasts = add(std::make_unique<ToastManager>());
  }
  // Frames until the layer is empty (at most 5 s).
  int frames_until_gone() {
    int n = 0;
    // The cap ends the loop when a toast never goes away; the count of 300 then fails the caller's
    // comparison.
    while (toasts->is_displaying_toast() && n < 300) {
      frames(1);
      ++n;
    }
    return n;
  }
  ToastManager* toasts = nullptr;
};

TEST_F(ToastTest, AToastLivesGrowthDurationAndShrinkAlsoWhilePaused) {
  struct Case {
    double duration;
    bool paused;
  };
  // The zero duration goes straight from growing to shrinking, and the paused cases must take as
  // long as unpaused ones.
  for (const Case c : {Case{1.0, false}, Case{1.0, true}, Case{0.1, true}, Case{0.0, false}}) {
    SCOPED_TRACE(::testing::Message() << c.duration << (c.paused ? " paused" : ""));
    tree.set_paused(c.paused);
    Toast* t = toasts->make_toast(":BACK_QUIT_PROMPT", c.duration);
    EXPECT_EQ(toasts->get_layer(), 128);
    EXPECT_TRUE(toasts->is_displaying_toast());
    EXPECT_EQ(t->_label->get_displayed_text(), "Press back again to quit");
    EXPECT_EQ(t->get_scale(), Vector2(0, 0));
    frames(2 + 12);  // layout, then the growth
    // With no duration there is no hold at full size, so a scale of 1 is expected only for the
    // other cases.
    if (c.duration > 0) {
      EXPECT_FLOAT_EQ(t->get_scale().x, 1);
    }
    // Two frames of layout, then 0.2 + duration + 0.2 s.
    const int want = 2 + int((Toast::TWEEN_TIME * 2 + c.duration) * 60 + 0.5);
    // The 14 are the 2 + 12 frames already run. For a duration of 1.0, want is 2 + 84 = 86, which
    // leaves about 72 frames to count here; for 0.0 it is 26, which leaves 12.
    const int lived = 14 + frames_until_gone();
    EXPECT_NEAR(lived, want, 1);
  }
  tree.set_paused(false);
}

TEST_F(ToastTest, TwoToastsInOneFrameShareAPlaceAndTheLayerStaysBusyUntilTheLaterIsGone) {
  Toast* a = toasts->make_toast("first", 0.5);
  Toast* b = toasts->make_toast("second, shown longer", 1.0);
  frames(3);
  EXPECT_NEAR(a->get_screen_rect().get_center().x, b->get_screen_rect().get_center().x, 1);
  EXPECT_NEAR(a->get_screen_rect().get_center().y, b->get_screen_rect().get_center().y, 1);
  EXPECT_NEAR(a->get_screen_rect().get_center().x, 360, 1);
  EXPECT_EQ(a->get_scale(), b->get_scale());
  // The toast is freed on its own, so a weak handle is needed to ask about it afterwards; the raw
  // pointer would dangle.
  engine::Weak<Toast> first(a);
  // About 1.05 s have now passed: more than the first toast's 0.2 + 0.5 + 0.2 = 0.9 s, less than
  // the second's 1.4 s. The next half second takes the total past that too.
  seconds(1.0);
  EXPECT_FALSE(first.is_valid());
  EXPECT_TRUE(toasts->is_displaying_toast());
  seconds(0.5);
  EXPECT_FALSE(toasts->is_displaying_toast());
}

TEST_F(ToastTest, AToastLetsTapsThroughAndWearsThePaletteSwapped) {
  Toast* t = toasts->make_toast("hello", 1.0);
  // Twenty frames are more than the 14 of layout and growth, so the toast has its full size when
  // the tap arrives.
  frames(20);
  tap(t);
  EXPECT_EQ(under_presses, 1);
  auto palette = engine::make_ref<Palette>();
  t->apply_palette(palette);
  // The swap means that the label takes the palette's background colour, while the panel behind it
  // takes the text colour.
  EXPECT_EQ(t->_label->get_theme_color("font_color").to_html(),
            palette->background_color.to_html());
  auto* style = dynamic_cast<engine::StyleBoxFlat*>(t->get_theme_stylebox("panel"));
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->get_bg_color().to_html(), palette->text_color.to_html());
}

}  // namespace
}  // namespace app::overlay_test
