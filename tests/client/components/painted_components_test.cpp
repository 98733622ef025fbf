// The palette-painted components: each takes its colours from the palette in force when it
// joins and on every change; the game icon stacks its layers in the description's order a frame
// after it is ready; the time bar's fill follows the value's fraction; the difficulty slider is
// bound to the shared difficulties.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/components/background.h"
#include "client/components/badge.h"
#include "client/components/difficulty_slider.h"
#include "client/components/game_icon.h"
#include "client/components/logo.h"
#include "client/components/time_bar.h"
#include "engine/core/log.h"
#include "engine/io/app_config.h"
#include "engine/os/os.h"
#include "global/gui/gui_fixture.h"
#include "global/services/palettes/palette_manager.h"
#include "resources/particles/boom_particles.h"
#include "support/temp_user_dir.h"

namespace app::testing {
namespace {

using engine::Color;
using engine::Ref;

// Gives the fields it sets colours that differ from one another, so a component that picks the
// wrong one is caught. Palette entries not set here keep their defaults. Each call makes a new
// object, so tests compare colours, not pointers.
Ref<Palette> odd_palette() {
  auto p = engine::make_ref<Palette>();
  p->name = "odd";
  p->color_1 = Color::from_rgba8(0x11, 0x22, 0x33);
  p->color_2 = Color::from_rgba8(0x44, 0x55, 0x66);
  p->color_3 = Color::from_rgba8(0x77, 0x88, 0x99);
  p->color_4 = Color::from_rgba8(0xaa, 0xbb, 0xcc);
  p->text_color = Color::from_rgba8(0xdd, 0xee, 0xff);
  p->icon_color = Color::from_rgba8(0x10, 0x80, 0x10);
  p->background_color = Color::from_rgba8(0xf0, 0xe0, 0xd0);
  return p;
}

// Builds a description with pictures for layers 1 to 4 and for the background, which the icon
// shows as layer 7. Layers 5 and 6 stay empty on purpose, and a test relies on that.
Ref<GameInfo> game_with_order(std::vector<int32_t> order) {
  auto info = engine::make_ref<GameInfo>();
  info->set_name("g_test");
  info->thumbnail_layer_order = std::move(order);
  info->thumbnail_layer_1 = "res://game/g_2048/thumbnail_1.svg";
  info->thumbnail_layer_2 = "res://game/g_2048/thumbnail_2.svg";
  info->thumbnail_layer_3 = "res://game/g_2048/thumbnail_3.svg";
  info->thumbnail_layer_4 = "res://game/g_2048/thumbnail_4.svg";
  info->thumbnail_background_layer = "res://game/g_2048/thumbnail_background.svg";
  return info;
}

class PaintedComponentsTest : public GuiTest {};

TEST_F(PaintedComponentsTest, EachComponentTakesItsColours) {
  auto p = odd_palette();
  auto* badge = make<Badge>();
  badge->apply_palette(p);
  EXPECT_EQ(badge->get_self_modulate(), p->color_1);

  auto* logo = make<Logo>();
  logo->apply_palette(p);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(logo->decals[size_t(i)]->get_self_modulate(), p->get_color(i));

  auto* icon = make<GameIcon>();
  icon->apply_palette(p);
  // Layers count from 1 and palette colours from 0, so layer 7 takes colour 6.
  for (int n = 1; n <= 7; ++n)
    EXPECT_EQ(icon->get_layer(n)->get_self_modulate(), p->get_color(n - 1)) << "layer " << n;

  auto* bg = add(std::make_unique<Background>(), tree.get_root());
  bg->apply_palette(p);
  for (int i = 0; i < Palette::COLOR_COUNT; ++i) {
    engine::CanvasItem* part = bg->parts[size_t(i)];
    // Fatal, because the next lines dereference the part.
    ASSERT_NE(part, nullptr);
    // The parts are of mixed types: a colour rectangle holds its paint in its own colour, while
    // other items are tinted through self modulate. The check reads whichever applies.
    const Color shown = dynamic_cast<engine::ColorRect*>(part)
                            ? static_cast<engine::ColorRect*>(part)->get_color()
                            : part->get_self_modulate();
    EXPECT_EQ(shown, p->get_color(i)) << "part " << i;
  }
  EXPECT_EQ(bg->dim_rect->get_color(), Palette::modulate_towards(p->background_color, 0.75f));
  // Changing the factor repaints nothing by itself; it is read when a palette is applied, hence
  // the second call.
  bg->modulate_factor = 0.3f;
  bg->apply_palette(p);
  EXPECT_EQ(bg->dim_rect->get_color(), Palette::modulate_towards(p->background_color, 0.3f));

  auto* slider = make<DifficultySlider>();
  slider->apply_palette(p);
  EXPECT_EQ(slider->get_grabber()->get_self_modulate(), p->icon_color);
}

TEST_F(PaintedComponentsTest, ThePaletteServicePaintsThemOnJoiningAndOnEveryChange) {
  testsupport::TempUserDir dir;
  engine::os().reset_for_tests();
  engine::AppConfig::set_data({});
  // The service has to be in the tree before the badge and the bar are made, because the first
  // half of the test is about what they receive on joining.
  auto* pm = tree.get_root()->add_child(std::make_unique<PaletteManager>());
  // Read from the service instead of assuming which palette it starts with.
  const Color first = pm->get_palette_in_force()->color_1;
  auto* badge = make<Badge>();
  auto* bar = make<TimeBar>();
  EXPECT_EQ(badge->get_self_modulate(), first);
  EXPECT_EQ(bar->gradient->get_color(0), first);
  pm->apply_palette(odd_palette());
  EXPECT_EQ(badge->get_self_modulate(), odd_palette()->color_1);
  EXPECT_EQ(bar->gradient->get_color(2), odd_palette()->color_3);
  // Taken out while the temporary folder still exists, since `dir` is destroyed only when the test
  // returns.
  tree.get_root()->remove_child(pm);
}

TEST_F(PaintedComponentsTest, AGameIconStacksItsLayersInTheDescriptionsOrderAFrameLater) {
  auto icon = std::make_unique<GameIcon>();
  // The order lists the background, layer 7, first, which differs from the layout's order and so
  // makes the restacking visible.
  icon->set_game_info(game_with_order({7, 1, 2, 3, 4, 5, 6}));
  GameIcon* g = add(std::move(icon));
  EXPECT_EQ(g->get_child(0), g->get_layer(1)) << "the layout's order until the next frame";
  frame();
  EXPECT_EQ(g->get_child(0), g->get_layer(7)) << "the background is drawn first";
  // With 7 at the bottom, layers 1 to 6 land on child positions 1 to 6, so position and number
  // agree.
  for (int k = 1; k < 7; ++k) EXPECT_EQ(g->get_child(k), g->get_layer(k));
  // The description's pictures, and none for the layers it leaves empty.
  EXPECT_NE(g->get_layer(1)->get_texture(), nullptr);
  EXPECT_NE(g->get_layer(7)->get_texture(), nullptr);
  EXPECT_EQ(g->get_layer(5)->get_texture(), nullptr);
}

TEST_F(PaintedComponentsTest, AShortOrderPutsTheUnlistedLayersAfterInTheirLayoutOrder) {
  auto icon = std::make_unique<GameIcon>();
  icon->set_game_info(game_with_order({7, 4, 9, 4, 2}));  // 9: no such layer; 4 twice
  GameIcon* g = add(std::move(icon));
  frame();
  // Traced from {7, 4, 9, 4, 2}: 7 and 4 are taken, 9 is skipped as unknown, the second 4 as a
  // repeat, then 2 is taken. The unlisted 1, 3, 5 and 6 follow, so all seven layers remain.
  const int expected[7] = {7, 4, 2, 1, 3, 5, 6};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(g->get_child(k), g->get_layer(expected[k])) << k;
}

TEST_F(PaintedComponentsTest, AGameIconWithoutADescriptionIsNotSetUpAndShowsNothing) {
  // Capturing starts before the icon is made, because the message is logged while it joins the
  // tree.
  engine::LogCapture log;
  GameIcon* g = make<GameIcon>();
  EXPECT_TRUE(log.contains("GameIcon is not set up."));
  frame();
  for (int n = 1; n <= 7; ++n) EXPECT_EQ(g->get_layer(n)->get_texture(), nullptr);
  // Given one later, it shows it.
  g->set_game_info(game_with_order({1}));
  // The picture is there at once, without a frame in between; only the stacking order waits for
  // the next frame.
  EXPECT_NE(g->get_layer(1)->get_texture(), nullptr);
}

TEST_F(PaintedComponentsTest, TheTimeBarsFillFollowsTheFraction) {
  auto* bar = make<TimeBar>();
  // Switches off snapping to steps, so the values are kept exactly as set.
  bar->set_step(0);
  // A reference to the bar's own gradient, so the recolouring further down is seen through it too.
  const Ref<engine::Gradient>& g = bar->gradient;
  struct Case {
    double min, max, value;
    float fraction;
  };
  // The fraction is (value - min) / (max - min): 15 in 10..20 gives 5 / 10 = 0.5.
  const Case cases[] = {
      {0, 100, 100, 1},
      {0, 100, 0, 0},
      {0, 100, 25, 0.25f},
      {10, 20, 15, 0.5f},
      // No range: empty, without dividing by zero.
      {5, 5, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max << " at " << c.value);
    // Going through a wide range first means a case's minimum never exceeds the maximum left by
    // the case before. The value 999 lies outside each case's range, so it cannot pass for a
    // result.
    bar->set_min(-1000);
    bar->set_max(1000);
    bar->set_value(999);
    bar->set_min(c.min);
    bar->set_max(c.max);
    bar->set_value(c.value);
    EXPECT_FLOAT_EQ(float(bar->get_fraction()), c.fraction);
    EXPECT_EQ(bar->get_tint(), g->sample(c.fraction));
  }
  bar->set_min(0);
  bar->set_max(100);
  bar->set_value(100);
  EXPECT_EQ(bar->get_tint(), Palette().color_3) << "full: the last stop";
  bar->set_value(0);
  EXPECT_EQ(bar->get_tint(), Palette().color_1) << "empty: the first stop";

  // A palette change recolours the stops; the fill follows at the next value.
  auto p = odd_palette();
  bar->apply_palette(p);
  EXPECT_EQ(g->get_color(0), p->color_1);
  EXPECT_EQ(g->get_color(1), p->color_2);
  EXPECT_EQ(g->get_color(2), p->color_3);
  // The tint was sampled at value 0 from the old stops and is still that colour, although the
  // stops themselves have changed.
  EXPECT_EQ(bar->get_tint(), Palette().color_1);
  // Setting a new value samples the gradient again, now with the new stops.
  bar->set_value(100);
  EXPECT_EQ(bar->get_tint(), p->color_3);
}

TEST_F(PaintedComponentsTest, TheDifficultySliderIsBoundToTheSharedDifficulties) {
  auto* s = make<DifficultySlider>();
  EXPECT_EQ(s->get_difficulty(), Difficulty::MODERATE);
  EXPECT_EQ(s->label->get_text(), ":MODERATE");
  s->set_value(2);
  // Difficulties are shared objects compared by pointer, so an equal copy would fail here.
  EXPECT_EQ(s->get_difficulty(), Difficulty::HARD) << "the very instance";
  EXPECT_EQ(s->label->get_text(), ":HARD");
  s->set_value(0);
  EXPECT_EQ(s->label->get_text(), ":EASY");
  s->set_difficulty(Difficulty::HARD);
  EXPECT_DOUBLE_EQ(s->get_value(), 2);
  EXPECT_EQ(s->label->get_text(), ":HARD");
  // Null is ignored: the slider stays on 2 instead of falling back to moderate.
  s->set_difficulty(nullptr);
  EXPECT_DOUBLE_EQ(s->get_value(), 2);
  // A scene that widens the range: anything but 0, 1 and 2 reads as moderate.
  s->set_max(5);
  // 5 becomes reachable only after the maximum was raised, and it matches none of the three known
  // values.
  s->set_value(5);
  EXPECT_EQ(s->get_difficulty(), Difficulty::MODERATE);
  EXPECT_EQ(s->label->get_text(), ":MODERATE");
}

TEST_F(PaintedComponentsTest, TheBadgesOwnerShowsAndHidesIt) {
  auto* button = make<engine::Control>("Button");
  // The badge is a child of the button, so its visibility in the tree depends on two flags: its
  // own and the button's.
  auto* badge = add(std::make_unique<Badge>(), button);
  badge->hide();
  EXPECT_FALSE(badge->is_visible_in_tree());
  badge->show();
  EXPECT_TRUE(badge->is_visible_in_tree());
  button->hide();
  // The badge's own flag is still on at this point; the hidden button alone takes it out of view.
  EXPECT_FALSE(badge->is_visible_in_tree());
  EXPECT_EQ(badge->get_mouse_filter(), engine::Control::kMouseFilterIgnore)
      << "the dot never takes the button's taps";
}

TEST_F(PaintedComponentsTest, ABoomBurstsOnceAndDiesOut) {
  EXPECT_STREQ(BoomParticles::PATH, "resources/particles/boom_particles");
  auto* boom = add(std::make_unique<BoomParticles>(), tree.get_root());
  frame(5);
  EXPECT_EQ(boom->get_active_count(), 0) << "idle until fired";
  boom->restart();
  frame(2);
  // All particles are alive together soon after the start, so this is one burst and not a steady
  // stream.
  EXPECT_EQ(boom->get_active_count(), boom->get_amount());
  // Long enough for the whole burst to expire; a looping emitter would still have live particles
  // here.
  seconds(1.5);
  EXPECT_EQ(boom->get_active_count(), 0);
}

}  // namespace
}  // namespace app::testing
