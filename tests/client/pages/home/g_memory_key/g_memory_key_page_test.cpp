// The Memory Key page in the whole app: the keys' rows and colours per difficulty, the
// counters and the end panel, and pictures of a playback and of the answer in each shipped
// locale (G_MEMORY_KEY_SCREENSHOT_DIR names their folder, the working folder by default).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "client/pages/home/g_memory_key/g_memory_key_page.h"
#include "global/services/palettes/palette.h"
#include "global/services/palettes/palette_manager.h"
#include "support/app_test.h"
#include "support/locale_shot_test.h"

namespace app {
namespace {

using State = Game::State;

// Walks the real page through opening, choosing a difficulty, waiting out the playback and tapping
// keys, then checks what the page shows or saves pictures of it. The fixture is templated on its
// base so that the plain tests and the per-locale pictures share the same steps. Their order
// matters: page() and game() look up the current page on each call, so they work only after
// open(), and answering() comes after start().
template <typename Base>
class MemoryKeyPageFixture : public Base {
 protected:
  GMemoryKeyPage* page() { return dynamic_cast<GMemoryKeyPage*>(this->current()); }
  GMemoryKey* game() { return page()->_game; }
  void open() {
    ASSERT_NE(Page::open_first_page(this->tree(), "/home/g_memory_key"), nullptr);
    this->seconds(1.0);
    page()->_info_overlay->hide();
    this->seconds(0.5);
  }
  void start(const engine::Ref<Difficulty>& d) {
    page()->_mk_config_overlay->_difficulty_slider->set_difficulty(d);
    this->tap(page()->_mk_config_overlay->_start_button);
    for (int i = 0; i < 120 && game()->state() != State::STARTED; ++i) this->frames(1);
    ASSERT_EQ(game()->state(), State::STARTED);
  }
  // Checks before it steps, so a game already waiting costs no frame; gives up with false after
  // 1200 frames, for the caller to assert.
  bool answering() {
    for (int i = 0; i < 60 * 20; ++i) {
      if (game()->sub_state() == GMemoryKey::SubState::WAITING_RESPONSE) return true;
      this->frames(1);
    }
    return false;
  }
  void tap_key(int i) { this->tap(game()->keys()[size_t(i)]); }
};
using GMemoryKeyPageTest = MemoryKeyPageFixture<testsupport::AppTest>;

TEST_F(GMemoryKeyPageTest, ModerateShowsSixKeysInTwoRowsOfThreeFromTheFirstColourToTheFourth) {
  open();
  start(Difficulty::MODERATE);
  seconds(0.2);
  const engine::Ref<Palette> palette = PaletteManager::instance()->get_current_palette();
  std::set<float> xs, ys;
  const std::vector<MKButton*> keys = game()->keys();
  ASSERT_EQ(keys.size(), 8u);
  for (MKButton* k : keys) {
    EXPECT_EQ(k->is_visible(), k->index < 6) << k->index;
    // Hidden keys are left out so that their positions don't add to the row and column counts.
    if (!k->is_visible()) continue;
    const engine::Rect2 r = k->get_global_rect();
    xs.insert(r.position.x);
    ys.insert(r.position.y);
    EXPECT_GE(r.position.x, 0);
    EXPECT_LE(r.position.x + r.size.x, 720);
  }
  // Positions are compared exactly: six keys giving 3 distinct x and 2 distinct y values means
  // that they line up in a grid.
  EXPECT_EQ(xs.size(), 3u);
  EXPECT_EQ(ys.size(), 2u);
  EXPECT_EQ(keys[0]->color(), palette->color_1);
  EXPECT_EQ(keys[5]->color(), palette->color_4);
  EXPECT_NE(keys[2]->color(), keys[3]->color());
}

TEST_F(GMemoryKeyPageTest, TappedAnswersScoreAndAWrongOneEndsWithTheEarlierBest) {
  open();
  start(Difficulty::EASY);
  ASSERT_TRUE(answering());
  // A copy, so the list being walked can't change while the taps move the game on.
  const std::vector<int> seq = game()->round().sequence();
  for (int k : seq) tap_key(k);
  EXPECT_EQ(page()->_score_label->get_text(), "4");
  ASSERT_TRUE(answering());
  // Always a wrong key and still within 0 to 3: an expected 3 gives (3 + 1) % 4 = 0.
  tap_key((game()->round().expected(0) + 1) % 4);
  seconds(1.5);
  auto* end = page()->_mk_endgame_overlay;
  ASSERT_TRUE(end->is_visible());
  EXPECT_EQ(end->_score_label->get_text(), "Score: 4");
  // Still 0 after scoring 4, because the panel shows the best from before this game.
  EXPECT_EQ(end->_highscore_label->get_text(), "Best: 0");
  EXPECT_TRUE(end->_revive_button->is_visible());
}

class GMemoryKeyScreenshotTest : public MemoryKeyPageFixture<testsupport::LocaleShotTest> {
 protected:
  void save(const std::string& name) { save_screen(name, "G_MEMORY_KEY_SCREENSHOT_DIR"); }
};

TEST_P(GMemoryKeyScreenshotTest, APlaybackOnHard) {
  open();
  save("g_memory_key_config");
  start(Difficulty::HARD);
  // A fixed time rather than a wait on the state: a change to the playback's timing changes the
  // moment pictured.
  seconds(1.85);
  save("g_memory_key");
  ASSERT_TRUE(answering());
  // The right first key, so the picture shows an answer under way and not a wrong one.
  tap_key(game()->round().expected(0));
  seconds(0.2);
  save("g_memory_key_answer");
}

INSTANTIATE_TEST_SUITE_P(Locales, GMemoryKeyScreenshotTest, APP_SHIPPED_LOCALES);

}  // namespace
}  // namespace app
