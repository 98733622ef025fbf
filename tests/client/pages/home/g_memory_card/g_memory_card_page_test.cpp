// The Memory Card page in the whole app: the cards' colours along the grid, the counters and
// the clock, the grid fitting the screen, the end panel's earlier best, and pictures of the
// hard grid with some faces up in each shipped locale (G_MEMORY_CARD_SCREENSHOT_DIR names
// their folder, the working folder by default).
#include <gtest/gtest.h>

#include <string>

#include "client/pages/home/g_memory_card/g_memory_card_page.h"
#include "engine/render/draw_cache.h"
#include "engine/render/image.h"
#include "engine/render/style_box.h"
#include "engine/scene2d/canvas_drawer.h"
#include "global/services/palettes/palette.h"
#include "global/services/palettes/palette_manager.h"
#include "support/app_test.h"
#include "support/image_compare.h"
#include "support/locale_shot_test.h"

namespace app {
namespace {

using State = Game::State;

template <typename Base>
class MemoryCardPageFixture : public Base {
 protected:
  GMemoryCardPage* page() { return dynamic_cast<GMemoryCardPage*>(this->current()); }
  GMemoryCard* game() { return page()->_game; }
  void open() {
    ASSERT_NE(Page::open_first_page(this->tree(), "/home/g_memory_card"), nullptr);
    this->seconds(1.0);
    page()->_info_overlay->hide();
    this->seconds(0.5);
  }
  void start(const engine::Ref<Difficulty>& d) {
    page()->_mc_config_overlay->_difficulty_slider->set_difficulty(d);
    this->tap(page()->_mc_config_overlay->_start_button);
    for (int i = 0; i < 120 && game()->state() != State::STARTED; ++i) this->frames(1);
    ASSERT_EQ(game()->state(), State::STARTED);
    this->seconds(0.5);
  }
  MCard* card(int i) { return game()->cards()[size_t(i)]; }
  int mate(int i) {
    for (MCard* c : game()->cards())
      if (c->card_index != i && c->card_type == card(i)->card_type) return c->card_index;
    return -1;
  }
  void solve() {
    for (MCard* c : game()->cards()) {
      if (c->state != MCard::State::HIDDEN) continue;
      this->tap(c);
      this->tap(card(mate(c->card_index)));
      this->seconds(0.3);
    }
  }
};
using GMemoryCardPageTest = MemoryCardPageFixture<testsupport::AppTest>;

TEST_F(GMemoryCardPageTest, CardsAreColouredAlongTheGridAndTheHardGridFits) {
  open();
  start(Difficulty::HARD);
  const engine::Ref<Palette> palette = PaletteManager::instance()->get_current_palette();
  for (int i = 0; i < 100; ++i) {
    auto* box =
        dynamic_cast<engine::StyleBoxFlat*>(card(i)->background->get_theme_stylebox("panel"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->get_bg_color(), palette->get_color(Palette::COLOR_1 + i % 4)) << i;
  }
  const engine::Rect2 grid = page()->_card_container->get_global_rect();
  const engine::Rect2 info = page()->_info_bar->get_global_rect();
  EXPECT_GE(grid.position.x, 0);
  EXPECT_LE(grid.position.x + grid.size.x, 720);
  EXPECT_GE(grid.position.y, info.position.y + info.size.y);
  EXPECT_LE(grid.position.y + grid.size.y, 1280);
  EXPECT_GE(card(0)->get_size().x, 56);
}

TEST_F(GMemoryCardPageTest, TheClockReadsMinutesSecondsAndMillisAndStopsInAPause) {
  open();
  start(Difficulty::EASY);
  seconds(1.0);
  const std::string shown = page()->_time_label->get_text();
  ASSERT_EQ(shown.size(), 9u) << shown;
  EXPECT_EQ(shown.substr(0, 4), "00:0");
  EXPECT_EQ(shown[5], '.');
  page()->pause_game(true);
  seconds(1.0);
  const std::string paused = page()->_time_label->get_text();
  seconds(1.0);
  EXPECT_EQ(page()->_time_label->get_text(), paused);
  page()->pause_game(false);
  seconds(0.5);
  EXPECT_NE(page()->_time_label->get_text(), paused);
}

TEST_F(GMemoryCardPageTest, TheEndPanelShowsTheEarlierBestAndThePageTheNewOne) {
  open();
  start(Difficulty::EASY);
  solve();
  seconds(1.5);
  auto* end = page()->_mc_endgame_overlay;
  ASSERT_TRUE(end->is_visible());
  EXPECT_EQ(end->_score_label->get_text(), "Score: 1800");
  EXPECT_EQ(end->_highscore_label->get_text(), "Best: 0");
  EXPECT_FALSE(end->_revive_button->is_visible());
  EXPECT_EQ(page()->_best_label->get_text(), "1800");
  EXPECT_EQ(page()->_score_label->get_text(), "1800");
}

// Drawn frames, captured with the drawing caches on or off.
class GMemoryCardDrawingTest : public MemoryCardPageFixture<testsupport::AppTest> {
 protected:
  bool draw_frames() const override { return true; }
  void TearDown() override {
    engine::set_draw_cache_enabled(true);
    testsupport::AppTest::TearDown();
  }
  engine::Image capture(bool cached) {
    engine::set_draw_cache_enabled(cached);
    driver->drawer().invalidate_all();
    engine::Image shot = driver->drawer().capture();
    engine::set_draw_cache_enabled(true);
    return shot;
  }
  void expect_same_with_and_without_caches() {
    const engine::Image on = capture(true), off = capture(false);
    ASSERT_EQ(on.get_size(), off.get_size());
    const testsupport::Difference d = testsupport::compare(off, on);
    // Style boxes' edges are rasterised as arcs rather than chords; nothing else may change.
    EXPECT_LT(d.inside, 0.0002) << "beside edges " << d.edges << ", mean " << d.mean;
    EXPECT_LT(d.edges, 0.01);
    EXPECT_LT(d.mean, 1.0);
  }
};

// A settled face is one composed picture of its back and emoji: it looks as the two drawn one
// over the other, also after its colour changes (composed again), while turning cards, found
// ones (faded backs) and plain text draw their layers.
TEST_F(GMemoryCardDrawingTest, ComposedFacesLookAsTheirLayers) {
  open();
  start(Difficulty::HARD);
  tap(card(0));
  tap(card(mate(0)));  // a pair found: its backs fade out
  seconds(0.8);
  for (int i = 1; i < 100; i += 3)
    if (card(i)->state == MCard::State::HIDDEN) card(i)->label->show();
  // Plain text is not composed: the label draws it.
  card(7)->set_emoji("A7");
  seconds(0.2);
  EXPECT_FALSE(card(0)->is_composed());
  EXPECT_TRUE(card(1)->is_composed());
  EXPECT_FALSE(card(2)->is_composed());  // face down
  EXPECT_FALSE(card(7)->is_composed());
  expect_same_with_and_without_caches();
  card(1)->set_background_color(engine::Color(0.2f, 0.8f, 0.3f));
  card(4)->set_background_color(engine::Color(0.9f, 0.9f, 0.9f));
  seconds(0.1);
  expect_same_with_and_without_caches();
  // Mid-turn the back is squeezed: its layers are drawn.
  tap(card(2));
  seconds(0.05);
  expect_same_with_and_without_caches();
}

// A composed face is made again when what it is made of changes (its emoji, the label's size
// or margins), not only when the card is redrawn.
TEST_F(GMemoryCardDrawingTest, ComposedFacesFollowTheirEmojiAndTheLabelsTheme) {
  open();
  start(Difficulty::HARD);
  for (int i : {3, 4, 5}) card(i)->label->show();
  seconds(0.2);
  const std::string other =
      card(mate(3)) == card(4) ? card(5)->label->get_text() : card(4)->label->get_text();
  // One change at a time: a size the font has not drawn yet makes every face again.
  card(4)->set_font_size(24);
  seconds(0.1);
  expect_same_with_and_without_caches();
  card(3)->set_emoji(other);
  seconds(0.1);
  expect_same_with_and_without_caches();
  auto margins = engine::make_ref<engine::StyleBoxEmpty>();
  margins->set_content_margin(engine::kSideTop, 14);
  card(5)->label->add_theme_stylebox_override("normal", margins);
  seconds(0.1);
  for (int i : {3, 4, 5}) EXPECT_TRUE(card(i)->is_composed()) << i;
  expect_same_with_and_without_caches();
}

// Opaque backs: a frame that redraws the grid in areas (the page kept around it) draws only
// what the backs leave showing of the page under them, and is, to the bit, the grid drawn
// whole; so while a card turns (squeezed, no longer opaque) and a found pair fades.
TEST_F(GMemoryCardDrawingTest, AGridRedrawnInAreasIsTheGridDrawnWhole) {
  open();
  start(Difficulty::HARD);
  for (int i = 0; i < 100; i += 2) card(i)->label->show();
  seconds(0.2);
  const auto redrawn_is_whole = [&](const char* what) {
    for (MCard* c : game()->cards()) {
      c->background->queue_redraw();
      c->label->queue_redraw();
    }
    const engine::Image areas = driver->drawer().capture();
    EXPECT_GT(driver->drawer().get_stats().areas, 0) << what << ": drawn whole";
    driver->drawer().invalidate_all();
    EXPECT_TRUE(areas.data() == driver->drawer().capture().data()) << what;
  };
  redrawn_is_whole("faces up and down");
  tap(card(1));
  tap(card(mate(1)));
  for (int f = 0; f < 4; ++f) {
    frames(3);
    redrawn_is_whole("turning");
  }
  seconds(0.5);
  redrawn_is_whole("settled");
}

class GMemoryCardScreenshotTest : public MemoryCardPageFixture<testsupport::LocaleShotTest> {
 protected:
  void save(const std::string& name) { save_screen(name, "G_MEMORY_CARD_SCREENSHOT_DIR"); }
};

TEST_P(GMemoryCardScreenshotTest, TheHardGridWithSomeFacesUp) {
  open();
  save("g_memory_card_config");
  start(Difficulty::HARD);
  // A few pairs found, and one card turned.
  for (int i : {0, 11, 27, 45, 62}) {
    if (card(i)->state != MCard::State::HIDDEN) continue;
    tap(card(i));
    tap(card(mate(i)));
    seconds(0.6);
  }
  tap(card(99));
  seconds(0.6);
  save("g_memory_card");
}

INSTANTIATE_TEST_SUITE_P(Locales, GMemoryCardScreenshotTest, APP_SHIPPED_LOCALES);

}  // namespace
}  // namespace app
