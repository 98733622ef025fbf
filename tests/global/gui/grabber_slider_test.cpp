// The slider with its own thumb: the grabber's centre sits on the value (at the start without a
// range), follows values written before the layout, takes the icon colour, and is placed again
// one frame after a scale broadcast.
#include "global/gui/grabber_slider.h"

#include <gtest/gtest.h>

#include "engine/ui/box_container.h"
#include "global/services/palettes/palette.h"
#include "gui_fixture.h"

namespace app::testing {
namespace {

class GrabberSliderTest : public GuiTest {
 protected:
  GrabberSlider* build(float width = 400, float grabber = 40) {
    auto* s = make<GrabberSlider>();
    s->set_position({100, 300});
    s->set_size({width, 60});
    auto* g = add(std::make_unique<GrabberKnob>("Grabber", grabber), s);
    g->set_position({0, 10});
    s->set_grabber(g);
    return s;
  }
};

TEST_F(GrabberSliderTest, TheGrabbersCentreSitsOnTheValue) {
  struct Case {
    double min, max, value;
    float expected_x;  // -20 + ratio * 400
  };
  const Case cases[] = {
      {0, 100, 0, -20},
      {0, 100, 100, 380},
      {0, 100, 25, 80},
      {-10, 10, 5, 280},
      {0, 2, 1, 180},
      // No range: the start, without dividing by zero.
      {3, 3, 3, -20},
  };
  GrabberSlider* s = build();
  s->set_step(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max << " at " << c.value);
    s->set_min(-1000);
    s->set_max(c.max);
    s->set_min(c.min);
    s->set_value(c.value);
    EXPECT_FLOAT_EQ(s->get_grabber()->get_position().x, c.expected_x);
    EXPECT_FLOAT_EQ(s->get_grabber()->get_position().y, 10) << "y is left alone";
  }
}

TEST_F(GrabberSliderTest, AValueWrittenBeforeTheLayoutIsPlacedAtTheEndOfTheFrame) {
  // The slider's width comes from its container, after the value is written.
  auto* row = make<engine::HBoxContainer>("Row");
  row->set_size({600, 60});
  auto* s = add(std::make_unique<GrabberSlider>(), row);
  s->set_h_size_flags(engine::kSizeFill | engine::kSizeExpand);
  auto* g = add(std::make_unique<GrabberKnob>("Grabber", 40), s);
  s->set_grabber(g);
  s->set_value(50);
  frame();
  EXPECT_FLOAT_EQ(s->get_size().x, 600);
  EXPECT_FLOAT_EQ(g->get_position().x, -20 + 300);
}

TEST_F(GrabberSliderTest, DraggingMovesTheGrabberAndTheSliderDrawsNoThumbOfItsOwn) {
  GrabberSlider* s = build();
  EXPECT_EQ(s->get_theme_constant("grabber_radius"), 0);
  frame();
  inject.tap({100 + 300, 330});  // three quarters along the slider
  frame(2);
  EXPECT_DOUBLE_EQ(s->get_value(), 75);
  EXPECT_FLOAT_EQ(s->get_grabber()->get_position().x, -20 + 300);
}

TEST_F(GrabberSliderTest, TheGrabberTakesTheIconColour) {
  GrabberSlider* s = build();
  auto palette = engine::make_ref<Palette>();
  palette->icon_color = engine::Color::from_rgba8(0x12, 0x34, 0x56);
  s->apply_palette(palette);
  EXPECT_EQ(s->get_grabber()->get_self_modulate(), palette->icon_color);
  EXPECT_EQ(s->get_self_modulate(), engine::colors::kWhite) << "only the grabber";
}

TEST_F(GrabberSliderTest, AScaleBroadcastPlacesTheGrabberAgainOneFrameLater) {
  GrabberSlider* s = build();
  s->set_value(50);
  frame();
  // Moved by hand, as a layout change would: the broadcast puts it back a frame later.
  s->get_grabber()->set_position({0, 10});
  s->apply_scale(1.2);
  EXPECT_FLOAT_EQ(s->get_grabber()->get_position().x, 0);
  frame();
  EXPECT_FLOAT_EQ(s->get_grabber()->get_position().x, 180);
}

}  // namespace
}  // namespace app::testing
